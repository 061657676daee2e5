#pragma once
// A document for the printer: its pages as recorded on the GUI thread, its name in the print queue, the way its
// pages lie, and the words that name it in the messages to the teacher.

#include "printing/SheetDrawing.h"

#include <QList>
#include <QPageLayout>
#include <QString>

struct PrintDocument
{
    QList<SheetDrawing::Sheet> pages;
    QString name;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // What it is, as the messages name it ("la hoja de evaluación", "las hojas de evaluación"); plural when it
    // names more than one thing.
    QString what = QStringLiteral("la hoja de evaluación");
    bool plural = false;

    // "no se imprimió" or "no se imprimieron", as what asks.
    QString notPrinted() const
    {
        return plural ? QStringLiteral("no se imprimieron") : QStringLiteral("no se imprimió");
    }
    // For a job the print system may still have taken: "puede que todavía se imprima" or "...impriman".
    QString mayStillPrint() const
    {
        return plural ? QStringLiteral("puede que todavía se impriman")
                      : QStringLiteral("puede que todavía se imprima");
    }
};
