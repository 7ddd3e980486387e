#include <gtest/gtest.h>

#include "engine/ElementCopies.h"
#include "platform/Workspace.h"
#include "support/ElementRecords.h"
#include "support/SimTest.h"

namespace swisky {
namespace {

using testing::ElementFields;
using testing::makeElement;
using Role = AccessibilityElementRole;
using Text = std::optional<std::string>;

struct CopyCase {
    const char* name;
    ElementFields element;
    Text text;      // what the text copy writes; absent: nothing
    Text metadata;  // what the metadata copy writes; absent: nothing
};

const std::vector<CopyCase> kCases{
    {"button prefers its title", {.role = Role::button, .label = "L", .title = "T", .value = "V"}, "T", "V"},
    {"button with an empty title takes its label",
     {.role = Role::button, .label = "L", .title = "", .value = "V"}, "L", "V"},
    {"button with only an empty value", {.role = Role::button, .value = ""}, "", std::nullopt},
    {"checkbox copies its value as metadata, never its title",
     {.role = Role::checkBox, .title = "Wrap", .value = "1"}, "Wrap", "1"},
    {"checkbox without a value has no metadata", {.role = Role::checkBox, .title = "Wrap"}, "Wrap", std::nullopt},
    {"radio button", {.role = Role::radioButton, .label = "L", .value = "0"}, "L", "0"},
    {"link copies its address as metadata",
     {.role = Role::link, .title = "Docs", .url = URL{"https://example.com/docs"}}, "Docs", "https://example.com/docs"},
    {"link without an address has no metadata", {.role = Role::link, .title = "Docs", .value = "x"}, "Docs",
     std::nullopt},
    {"text field with an empty value takes its title", {.role = Role::textField, .title = "Name", .value = ""},
     "Name", "Name"},
    {"text field prefers its value", {.role = Role::textField, .label = "L", .title = "T", .value = "V"}, "V", "V"},
    {"metadata of other roles goes value, title, label", {.role = Role::staticText, .label = "L", .title = "T"},
     "L", "T"},
    {"text field without any text", {.role = Role::textField}, std::nullopt, std::nullopt},
    {"empty texts end on the last candidate as it is", {.role = Role::row, .label = "", .title = "", .value = ""},
     "", ""},
    {"last candidate absent after two empty ones", {.role = Role::row, .label = "", .value = ""}, std::nullopt, ""},
};

TEST(ElementCopiesTest, ChoosesTheTextsByRole) {
    for (const auto& c : kCases) {
        auto element = makeElement(c.element);
        EXPECT_EQ(textOfElement(element), c.text) << c.name;
        EXPECT_EQ(metadataOfElement(element), c.metadata) << c.name;
    }
}

class ElementCopiesPasteboardTest : public SimTest {};

TEST_F(ElementCopiesPasteboardTest, WritesTheChosenTextOrLeavesThePasteboardUntouched) {
    for (const auto& c : kCases) {
        auto element = makeElement(c.element);
        for (auto [copy, expected] : {std::pair{&copyTextOfElement, c.text}, std::pair{&copyMetadataOfElement, c.metadata}}) {
            sim->setPasteboardContents("before");
            int changes = sim->pasteboardChangeCount();
            copy(element);
            if (expected) {
                EXPECT_EQ(NSPasteboard::string(), expected) << c.name;
                EXPECT_GT(sim->pasteboardChangeCount(), changes) << c.name;
            } else {
                EXPECT_EQ(NSPasteboard::string(), "before") << c.name;
                EXPECT_EQ(sim->pasteboardChangeCount(), changes) << c.name;
            }
        }
    }
}

}  // namespace
}  // namespace swisky
