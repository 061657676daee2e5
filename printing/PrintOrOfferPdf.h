#pragma once
// The one way a screen prints a document: to the default printer in one job, or after the print dialog, and when it
// does not get there, the reason and the offer of a PDF file instead.

class Form;
struct PrintDocument;

// Prints the document in one job; when it does not reach the printer, says why and offers it as a PDF file.
void printOrOfferPdf(Form& screen, const PrintDocument& document);
// The same after the print dialog, for what a class prints: the printer, copies and pages the teacher chooses
// there. Nothing is printed when the dialog is cancelled.
void printThroughDialog(Form& screen, const PrintDocument& document);
