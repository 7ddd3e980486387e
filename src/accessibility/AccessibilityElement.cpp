#include "accessibility/AccessibilityElement.h"

#include <cstdint>
#include <initializer_list>

#include "common/FoldedText.h"
#include "common/GeometryHashing.h"

namespace swisky {

AccessibilityElement::AccessibilityElement() {
    static const auto none = made({});
    texts_ = none;
}

AccessibilityElement::AccessibilityElement(AccessibilityElementRole role, std::string roleDescription,
                                           std::optional<std::string> subrole, std::optional<std::string> label,
                                           std::optional<std::string> title, std::optional<std::string> help,
                                           CGPoint position, CGSize size, std::optional<std::string> value,
                                           std::optional<std::string> valueDescription,
                                           std::optional<std::string> placeholder, std::optional<URL> url,
                                           std::optional<std::string> identifier)
    : role_(role),
      position_(position),
      size_(size),
      texts_(made({std::move(roleDescription), std::move(subrole), std::move(label), std::move(title),
                   std::move(help), std::move(value), std::move(valueDescription), std::move(placeholder),
                   std::move(url), std::move(identifier)})) {}

void AccessibilityElement::setRoleDescription(std::string roleDescription) {
    Texts texts = *texts_;
    texts.roleDescription = std::move(roleDescription);
    texts_ = made(std::move(texts));
}

AccessibilityElement AccessibilityElement::withFrame(const CGRect& frame) const {
    AccessibilityElement copy = *this;
    copy.position_ = frame.origin;
    copy.size_ = frame.size;
    return copy;
}

std::shared_ptr<const AccessibilityElement::Texts> AccessibilityElement::made(Texts texts) {
    texts.fold();
    return std::make_shared<const Texts>(std::move(texts));
}

namespace {

std::string joinedWithBlanks(std::initializer_list<const std::string*> parts) {
    std::size_t length = parts.size() - 1;
    for (auto part : parts) length += part ? part->size() : 0;
    std::string joined;
    joined.reserve(length);
    bool first = true;
    for (auto part : parts) {
        if (!first) joined += ' ';
        first = false;
        if (part) joined += *part;
    }
    return joined;
}

const std::string* orNull(const std::optional<std::string>& text) { return text ? &*text : nullptr; }

// Spreads every input bit over the whole word: whole-number coordinates have all-zero low bits,
// and the set indexes its buckets by the low bits of the hash.
std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

}  // namespace

std::string AccessibilityElement::textsWithRole() const {
    const auto& t = *texts_;
    return joinedWithBlanks({&t.roleDescription, orNull(t.subrole), orNull(t.label), orNull(t.title), orNull(t.help),
                             orNull(t.value), orNull(t.valueDescription), orNull(t.placeholder)});
}

std::string AccessibilityElement::texts() const {
    const auto& t = *texts_;
    return joinedWithBlanks({orNull(t.label), orNull(t.title), orNull(t.help), orNull(t.value),
                             orNull(t.valueDescription), orNull(t.placeholder)});
}

// Folding field by field gives the folded joined text: blanks stop every context the folding looks
// at (composition, final sigma).
void AccessibilityElement::Texts::fold() {
    const std::optional<std::string>* fields[] = {&label, &title, &help, &value, &valueDescription, &placeholder};
    std::size_t length = roleDescription.size() + (subrole ? subrole->size() : 0) + 7;
    for (const auto* field : fields) length += *field ? (*field)->size() : 0;
    folded.clear();
    folded.reserve(length);  // ASCII folds to as many bytes
    appendFoldedText(roleDescription, folded);
    folded += ' ';
    if (subrole) appendFoldedText(*subrole, folded);
    folded += ' ';
    foldedTextsStart = folded.size();
    bool first = true;
    for (const auto* field : fields) {
        if (!first) folded += ' ';
        first = false;
        if (*field) appendFoldedText(**field, folded);
    }
}

std::size_t AccessibilityElementHash::operator()(const AccessibilityElement& element) const noexcept {
    std::size_t seed = std::hash<std::string_view>{}(rawValue(element.role()));
    for (double coordinate : {element.position().x, element.position().y, element.size().width, element.size().height})
        hashCombine(seed, mix(hashOfCoordinate(coordinate)));
    return seed;
}

}  // namespace swisky
