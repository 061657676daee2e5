#pragma once
// The print dialog answered for a test: while one of these lives, no print dialog opens. Each document the dialog
// was opened for is kept, and the dialog is answered as the test says: the default printer with one copy of every
// page, another choice, or cancelled.

#include "printing/PrintDialogSeam.h"

#include <QStringList>

#include <optional>

class PrintDialogAnswers
{
public:
    PrintDialogAnswers();
    ~PrintDialogAnswers();
    PrintDialogAnswers(const PrintDialogAnswers&) = delete;
    PrintDialogAnswers& operator=(const PrintDialogAnswers&) = delete;

    // The answer from now on; none is "Cancelar". The default printer, every page, until told otherwise.
    void answer(std::optional<PrintChoice> choice) { m_choice = std::move(choice); }

    // Forgets the documents shown.
    void clear()
    {
        m_documents.clear();
        m_pageCounts.clear();
    }

    // The name of each document the dialog was opened for, and its number of pages.
    const QStringList& documents() const { return m_documents; }
    const QList<int>& pageCounts() const { return m_pageCounts; }

private:
    std::optional<PrintChoice> m_choice = PrintChoice{};
    QStringList m_documents;
    QList<int> m_pageCounts;
};
