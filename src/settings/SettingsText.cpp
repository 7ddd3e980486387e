#include "settings/SettingsText.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>

namespace swisky {

QString markupWithMonospace(std::string_view text) {
    const QString plain = qs(text);
    QString html;
    bool inCode = false;
    qsizetype start = 0;
    // Only a backquote with a partner opens a span; a lone one is shown as it is.
    const qsizetype pairs = plain.count(u'`') / 2 * 2;
    qsizetype seen = 0;
    for (qsizetype i = 0; i <= plain.size(); ++i) {
        bool atQuote = i < plain.size() && plain[i] == u'`' && seen < pairs;
        if (i < plain.size() && !atQuote) continue;
        html += plain.mid(start, i - start).toHtmlEscaped();
        if (atQuote) {
            html += inCode ? QStringLiteral("</span>") : QStringLiteral("<span style=\"font-family:monospace\">");
            inCode = !inCode;
            ++seen;
        }
        start = i + 1;
    }
    html.replace(QStringLiteral("\n\n"), QStringLiteral("<br><br>"));
    html.replace(u'\n', QStringLiteral("<br>"));
    return html;
}

QLabel* footnoteLabel(std::string_view text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 0.85);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label->setPalette(palette);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setFootnoteText(label, text);
    return label;
}

void setFootnoteText(QLabel* footnote, std::string_view text) { footnote->setText(markupWithMonospace(text)); }

QLabel* sectionHeader(std::string_view text, QWidget* parent) {
    auto* label = new QLabel(qs(text), parent);
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setPointSizeF(label->font().pointSizeF() * 1.35);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QFrame* divider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace swisky
