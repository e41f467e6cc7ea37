// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/windows/StatusDialog.h"

#include "installer/core/StringTable.h"
#include "installer/windows/DialogUnits.h"
#include "installer/windows/MainWindowLayout.h"
#include "installer/windows/ProgressBarFrame.h"
#include "installer/windows/TextFit.h"
#include "installer/windows/WindowResources.h"
#include "platform/widgets/WindowFrame.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace installer {
namespace {

// The dialog template, in dialog units: client 206 x 97.
constexpr QSize TemplateSize(206, 97);
constexpr QRect CancelRect(82, 78, 42, 15);
constexpr QRect BarRect(10, 58, 186, 12);
constexpr QRect IconRect(11, 19, 18, 20);
constexpr int LabelLeft = 39, LabelWidth = 45, LabelHeight = 8;
constexpr int ValueLeft = 89, ValueWidth = 114, ValueHeight = 10;

struct StatusLinePlace {
    StatusLine line;
    const char* name;
    QRect rect;
};

constexpr StatusLinePlace Lines[] = {
    {StatusLine::Label1, "Label1", {LabelLeft, 6, LabelWidth, LabelHeight}},
    {StatusLine::Label2, "Label2", {LabelLeft, 18, LabelWidth, LabelHeight}},
    {StatusLine::Label3, "Label3", {LabelLeft, 30, LabelWidth, LabelHeight}},
    {StatusLine::Label4, "Label4", {LabelLeft, 42, LabelWidth, LabelHeight}},
    {StatusLine::Value1, "Value1", {ValueLeft, 5, ValueWidth, ValueHeight}},
    {StatusLine::Value2, "Value2", {ValueLeft, 17, ValueWidth, ValueHeight}},
    {StatusLine::Value3, "Value3", {ValueLeft, 29, ValueWidth, ValueHeight}},
    {StatusLine::Value4, "Value4", {ValueLeft, 41, ValueWidth, ValueHeight}},
};

bool isLabel(StatusLine line) {
    return int(line) >= int(StatusLine::Label1);
}

} // namespace

StatusDialog::StatusDialog(const WindowResources& resources, ProgressBarState& progress) {
    setObjectName(QStringLiteral("WORKING"));
    setWindowFlags(platform::windowFrame(platform::CaptionButtons::MinimizeAndClose));
    setFont(resources.fonts.dialog);
    const DialogUnits units = DialogUnits::fromFont(QFontMetrics(resources.fonts.dialog));
    setFixedSize(units.x(TemplateSize.width()), units.y(TemplateSize.height()));

    auto* icon = new QLabel(this);
    const QRect iconRect = units.toPixels(IconRect);
    icon->setPixmap(resources.programIcon.pixmap(32, 32));
    icon->setGeometry(QRect(iconRect.topLeft(), QSize(32, 32)));
    icon->setAccessibleName(QStringLiteral("Program icon"));

    for (const StatusLinePlace& entry : Lines) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(entry.name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(false);
        label->setFont(isLabel(entry.line) ? resources.fonts.label : resources.fonts.text);
        QRect rect = units.toPixels(entry.rect);
        // The host's fonts are taller than the template's: give each line the font's height,
        // centred on the template's line.
        const int height = std::max(rect.height(), QFontMetrics(label->font()).height());
        rect.adjust(0, -(height - rect.height()) / 2, 0, 0);
        rect.setHeight(height);
        // A label may use the gap up to the value column; a value the rest of the dialog.
        rect.setRight(isLabel(entry.line) ? units.x(ValueLeft) - 2 : width() - 2);
        label->setGeometry(rect);
        m_lines.insert(entry.line, label);
    }

    m_bar = new ProgressBarFrame(progress, resources.barColour, this);
    m_bar->setObjectName(QStringLiteral("ProgressBar"));
    m_bar->setFont(resources.fonts.system);
    m_bar->setGeometry(units.toPixels(BarRect));

    m_cancel = new QPushButton(installer::tableText(904), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setFont(resources.fonts.button);
    QRect cancelRect = units.toPixels(CancelRect);
    const int needed = resources.scale.x(buttonWidthFor(resources, m_cancel->font(), {m_cancel->text()}));
    cancelRect = widenToFit(cancelRect, needed, false);
    cancelRect.moveLeft((width() - cancelRect.width()) / 2);
    m_cancel->setGeometry(cancelRect);
    m_cancel->setDefault(true);
    connect(m_cancel, &QPushButton::clicked, this, &StatusDialog::cancelRequested);
}

void StatusDialog::setLine(StatusLine line, const QString& text) {
    QLabel* label = m_lines.value(line);
    if (!label)
        return;
    m_texts.insert(line, text);
    // A value wider than the dialog (a long description) ends in an ellipsis rather than in cut
    // letters; the whole text stays its tool tip and the name a screen reader speaks.
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    const bool whole = shown == text;
    label->setToolTip(whole ? QString() : wrappingToolTip(text));
    label->setAccessibleName(whole ? QString() : text);
}

QString StatusDialog::line(StatusLine line) const {
    return m_texts.value(line);
}

void StatusDialog::reject() {
    // While a question it owns is open the dialog is disabled; the window manager's close
    // button still reaches it, and must not ask a second time.
    if (isEnabled())
        emit cancelRequested();
}

} // namespace installer
