#pragma once

#include <QString>

#include <string_view>

class QFrame;
class QLabel;
class QWidget;

namespace swisky {

// Rich text of a plain text in which each `backquoted` span is set in a monospaced face; the rest is
// escaped, and blank lines separate paragraphs.
QString markupWithMonospace(std::string_view text);

// A grey note in a smaller face that wraps to as many lines as it needs.
QLabel* footnoteLabel(std::string_view text, QWidget* parent = nullptr);
// Replaces a footnote's text, keeping its markup rules.
void setFootnoteText(QLabel* footnote, std::string_view text);

// A section title in the title face.
QLabel* sectionHeader(std::string_view text, QWidget* parent = nullptr);

// A horizontal line between sections.
QFrame* divider(QWidget* parent = nullptr);

inline QString qs(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace swisky
