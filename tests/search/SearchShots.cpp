// SPDX-License-Identifier: GPL-3.0-or-later
// Shows one search window for a screenshot:
//   search_shots add | modify | remove | choose | stats
#include "search/windows/SearchListFrm.h"
#include "search/windows/SrchAddFrm.h"
#include "search/windows/SrchLogFrm.h"
#include "search/windows/StatBoxFrm.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    // Qt needs the application object before the first widget. Being declared ahead of the window,
    // it also outlives it.
    QApplication app(argc, argv);
    // The windows are laid out for the program's 8-point sans-serif face.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    // Gives an empty string when no argument was passed. That, like an unknown word, ends in the
    // last branch and shows the statistics.
    const QString which = app.arguments().value(1);
    const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Hill repeats"),
                            QStringLiteral("Rainy runs"), QStringLiteral("Runs")};
    // The windows are made without a parent, so this pointer is their sole owner.
    std::unique_ptr<QWidget> window;
    if (which == QLatin1String("add")) {
        auto* add = new search::SrchAddFrm;
        add->setLogLocation(QStringLiteral("C:\\KALVORA"), QStringLiteral("RUNLOG.TXT"),
                            search::SrchAddFrm::LoadPathWidth);
        add->setWindowTitle(search::SrchAddFrm::NewSearchCaption);
        window.reset(add);
    } else if (which == QLatin1String("modify")) {
        window.reset(search::CreateSrchModFrm(names, nullptr));
    } else if (which == QLatin1String("remove")) {
        window.reset(search::CreateSrchSubFrm(names, nullptr));
    } else if (which == QLatin1String("choose")) {
        auto* choose = new search::SrchLogFrm(names);
        choose->setChoices({1, 1, 0});
        window.reset(choose);
    } else {
        auto* box = new search::StatBoxFrm;
        // 1618.38 seconds are 26:58.38, a value of the kind a search gives in time mode.
        box->showStatistics({1618.38, 1500, 1712.5, 1655, 1590.2}, true);
        window.reset(box);
    }
    window->move(20, 20);
    window->show();
    // Runs until the window is closed, which by Qt's default ends the application.
    return app.exec();
}
