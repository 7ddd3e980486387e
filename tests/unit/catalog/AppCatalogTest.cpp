#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "catalog/AppCatalog.h"
#include "catalog/AppCatalogRows.h"
#include "support/CaseNames.h"

namespace swisky {
namespace {

std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(AppCatalog, HoldsEveryRowOfEverySectionOnce) {
    const auto& apps = AppCatalog::shared().apps();
    EXPECT_EQ(apps.size(), 221u);

    const auto& sections = appCatalogSections();
    ASSERT_EQ(sections.size(), 27u);
    EXPECT_TRUE(sections[10].empty());  // no catalogued name begins with J
    std::size_t rowsInSections = 0;
    for (const auto& section : sections) rowsInSections += section.size();
    EXPECT_EQ(rowsInSections, 221u) << "a row appears in two sections or twice in one";
}

TEST(AppCatalog, BundleIdentifiersAreUniqueEvenIgnoringCase) {
    std::set<std::string> seen;
    for (const AppDetail& app : AppCatalog::shared().apps()) {
        EXPECT_FALSE(app.bundleIdentifier().empty()) << app.name();
        EXPECT_TRUE(seen.insert(lowercased(app.bundleIdentifier())).second) << app.bundleIdentifier();
    }
}

TEST(AppCatalog, CountsRowsBySpecialAttribute) {
    std::map<std::optional<SpecialAXAttribute>, int> counts;
    for (const AppDetail& app : AppCatalog::shared().apps()) ++counts[app.specialAXAttribute()];
    EXPECT_EQ(counts[SpecialAXAttribute::enhancedUserInterface], 16);
    EXPECT_EQ(counts[SpecialAXAttribute::manual], 55);
    EXPECT_EQ(counts[SpecialAXAttribute::both], 1);
    EXPECT_EQ(counts[std::nullopt], 149);
}

struct LookupCase {
    std::optional<std::string> bundleIdentifier;
    std::optional<std::string> expectedName;
    std::optional<SpecialAXAttribute> expectedAttribute;
};

void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << (c.bundleIdentifier ? testing::quotedForCaseName(*c.bundleIdentifier) : "no bundle identifier");
}

class AppCatalogLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(AppCatalogLookup, FindsTheRowWithExactlyThatBundleIdentifier) {
    const LookupCase& c = GetParam();
    auto found = AppCatalog::shared().appDetailForBundleIdentifier(c.bundleIdentifier);
    ASSERT_EQ(found.has_value(), c.expectedName.has_value());
    if (!found) return;
    EXPECT_EQ(found->bundleIdentifier(), *c.bundleIdentifier);
    EXPECT_EQ(found->name(), *c.expectedName);
    EXPECT_EQ(found->specialAXAttribute(), c.expectedAttribute);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AppCatalogLookup,
    ::testing::Values(
        LookupCase{"com.google.Chrome", "Google Chrome", SpecialAXAttribute::enhancedUserInterface},
        LookupCase{"com.spotify.client", "Spotify", SpecialAXAttribute::both},
        LookupCase{"org.zotero.zotero-source", "Zotero", SpecialAXAttribute::enhancedUserInterface},
        LookupCase{"Mattermost.Desktop", "Mattermost", SpecialAXAttribute::manual},
        // Three rows share the name WhatsApp; only the bundle identifier decides.
        LookupCase{"WhatsApp", "WhatsApp", SpecialAXAttribute::manual},
        LookupCase{"desktop.WhatsApp", "WhatsApp", SpecialAXAttribute::manual},
        LookupCase{"net.whatsapp.WhatsApp", "WhatsApp", std::nullopt},
        LookupCase{"com.apple.Safari", "Safari", std::nullopt},
        // Case, surrounding blanks, prefixes and absence never match.
        LookupCase{"com.google.chrome", std::nullopt, std::nullopt},
        LookupCase{"COM.SPOTIFY.CLIENT", std::nullopt, std::nullopt},
        LookupCase{"whatsapp", std::nullopt, std::nullopt},
        LookupCase{" com.google.Chrome", std::nullopt, std::nullopt},
        LookupCase{"com.google", std::nullopt, std::nullopt},
        LookupCase{"", std::nullopt, std::nullopt},
        LookupCase{std::nullopt, std::nullopt, std::nullopt}));

TEST(AppCatalog, LookupTreatsCanonicallyEquivalentSpellingsAsEqual) {
    AppCatalog catalog;
    catalog.apps() = {AppDetail("Caf\u00e9", "com.example.caf\u00e9", "", {}, SpecialAXAttribute::manual)};
    auto decomposed = catalog.appDetailForBundleIdentifier(std::string("com.example.cafe\u0301"));
    ASSERT_TRUE(decomposed.has_value());
    EXPECT_EQ(decomposed->specialAXAttribute(), SpecialAXAttribute::manual);
    EXPECT_FALSE(catalog.appDetailForBundleIdentifier(std::string("com.example.cafe")).has_value());
}

TEST(AppDetail, EqualityAndHashCoverEveryFieldAndIgnoreFamilyOrder) {
    const AppDetail base("Arc", "company.thebrowser.Browser", "advice", {AppFamily::electron, AppFamily::pgR},
                         SpecialAXAttribute::enhancedUserInterface);
    const AppDetail reordered("Arc", "company.thebrowser.Browser", "advice", {AppFamily::pgR, AppFamily::electron},
                              SpecialAXAttribute::enhancedUserInterface);
    EXPECT_EQ(base, reordered);
    EXPECT_EQ(base.hash(), reordered.hash());

    const AppDetail composed("Caf\u00e9", "b", "", {}, std::nullopt);
    const AppDetail decomposed("Cafe\u0301", "b", "", {}, std::nullopt);
    EXPECT_EQ(composed, decomposed);
    EXPECT_EQ(composed.hash(), decomposed.hash());

    const AppDetail different[] = {
        {"Arc ", "company.thebrowser.Browser", "advice", {AppFamily::electron, AppFamily::pgR},
         SpecialAXAttribute::enhancedUserInterface},
        {"Arc", "company.thebrowser.browser", "advice", {AppFamily::electron, AppFamily::pgR},
         SpecialAXAttribute::enhancedUserInterface},
        {"Arc", "company.thebrowser.Browser", "", {AppFamily::electron, AppFamily::pgR},
         SpecialAXAttribute::enhancedUserInterface},
        {"Arc", "company.thebrowser.Browser", "advice", {AppFamily::electron},
         SpecialAXAttribute::enhancedUserInterface},
        {"Arc", "company.thebrowser.Browser", "advice", {AppFamily::electron, AppFamily::pgR},
         SpecialAXAttribute::manual},
        {"Arc", "company.thebrowser.Browser", "advice", {AppFamily::electron, AppFamily::pgR}, std::nullopt},
    };
    for (const AppDetail& other : different) {
        EXPECT_NE(base, other) << other.name() << " / " << other.bundleIdentifier();
        AppDetailSet set{base, other};
        EXPECT_EQ(set.size(), 2u);
    }
    AppDetailSet set{base, reordered};
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
}  // namespace swisky
