// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/windows/FatigueFrm.h"

#include "platform/widgets/HelpKeyFilter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace analysis {

QString CorrectionText(double g) {
    return QString::number(g * 100, 'f', 2) + QLatin1Char('%');
}

FatigueFrm::FatigueFrm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FatigueFrm"));
    platform::setHelpContext(this, HelpContext);
    setWindowTitle(QStringLiteral("Fatigue Factor"));
    auto* layout = new QVBoxLayout(this);

    auto* sourceRow = new QHBoxLayout;
    auto* sourceLabel = new QLabel(QStringLiteral("&Runs of:"), this);
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("FatigueSource"));
    m_source->setAccessibleName(QStringLiteral("Runs of"));
    m_source->setMinimumWidth(260);
    // The buddy lets the label's shortcut letter move the focus to the combo box.
    sourceLabel->setBuddy(m_source);
    sourceRow->addWidget(sourceLabel);
    sourceRow->addWidget(m_source, 1);
    layout->addLayout(sourceRow);

    m_result = new QLabel(this);
    m_result->setObjectName(QStringLiteral("FatigueResult"));
    m_result->setMinimumHeight(90);
    // A long log path or search name wraps instead of widening the window.
    m_result->setWordWrap(true);
    layout->addWidget(m_result);

    auto* buttons = new QHBoxLayout;
    m_use = new QPushButton(QStringLiteral("&Use as Pace Correction"), this);
    m_use->setObjectName(QStringLiteral("FatigueUse"));
    auto* quit = new QPushButton(QStringLiteral("Quit"), this);
    quit->setObjectName(QStringLiteral("FatigueQuit"));
    buttons->addStretch();
    buttons->addWidget(m_use);
    buttons->addWidget(quit);
    layout->addLayout(buttons);

    // activated fires only for a choice by the user, so refilling the list in setSources starts no
    // fit.
    connect(m_source, &QComboBox::activated, this, &FatigueFrm::sourceChosen);
    connect(m_use, &QPushButton::clicked, this, [this] {
        // The value comes from the stored fit rather than the label's text; the test keeps an
        // empty fit from being read.
        if (m_fit)
            emit useCorrection(CorrectionText(m_fit->g));
    });
    // Only hidden, as the window is kept and used again at the next opening.
    connect(quit, &QPushButton::clicked, this, &QDialog::hide);
}

void FatigueFrm::setSources(const QStringList& searchNames) {
    m_source->clear();
    // Must be added first: positions in the box are the source numbers, with 0 for the log and k
    // for the k-th search.
    m_source->addItem(QStringLiteral("All runs in the log"));
    for (const QString& name : searchNames)
        m_source->addItem(QStringLiteral("Search: ") + name);
}

int FatigueFrm::source() const {
    return m_source->currentIndex();
}

void FatigueFrm::showFit(const std::optional<FatigueFit>& fit, const QString& sourceText) {
    // Stored even when empty, so an earlier source's correction cannot be sent afterwards.
    m_fit = fit;
    m_use->setEnabled(fit.has_value());
    if (!fit) {
        m_result->setText(sourceText +
                          QStringLiteral("\nToo few runs of different distances to fit a correction."));
        return;
    }
    // A line through two runs meets both exactly and leaves no residuals to estimate an error
    // from. The spread is in the same unit as g, so it takes the same percent text.
    const QString spread = fit->spread ? QStringLiteral(" \u00b1 %1").arg(CorrectionText(*fit->spread))
                                       : QStringLiteral(" (no spread from two runs)");
    // %2 and %3 touch because the spread text brings its own leading space, as in "6.21% ± 0.40%".
    m_result->setText(
        QStringLiteral("%1\nCorrection per doubling of the distance: %2%3\n"
                       "Time exponent: %4    Runs used: %5")
            .arg(sourceText, CorrectionText(fit->g), spread, QString::number(fit->exponent, 'f', 4))
            .arg(fit->count));
}

void FatigueFrm::showUnread(const QString& sourceName) {
    // Without this the button would still hold the fit of the source shown before.
    m_fit.reset();
    m_use->setEnabled(false);
    m_result->setText(sourceName +
                      QStringLiteral(": the runs could not be read, so there is no correction to fit."));
}

} // namespace analysis
