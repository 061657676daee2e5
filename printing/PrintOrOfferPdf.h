#pragma once
// The one way a screen prints a document: to the default printer in one job, and when it does not get there, the
// reason and the offer of a PDF file instead.

class Form;
struct PrintDocument;

// Prints the document in one job; when it does not reach the printer, says why and offers it as a PDF file.
void printOrOfferPdf(Form& screen, const PrintDocument& document);
