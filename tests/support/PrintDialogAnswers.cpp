/*
 * Construction hooks PrintDialogSeam to record each document's name and page count and to answer
 * with m_choice; destruction sets an empty hook.
 */
#include "tests/support/PrintDialogAnswers.h"

#include "printing/PrintDocument.h"

PrintDialogAnswers::PrintDialogAnswers()
{
    PrintDialogSeam::setHook([this](const PrintDocument& document) {
        m_documents << document.name;
        m_pageCounts << int(document.pages.size());
        return m_choice;
    });
}

PrintDialogAnswers::~PrintDialogAnswers()
{
    PrintDialogSeam::setHook({});
}
