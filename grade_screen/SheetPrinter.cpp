#include "grade_screen/SheetPrinter.h"

#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "forms/PictureBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSvgRenderer>

#include <QLibrary>

#include <algorithm>
#include <vector>

namespace {

void setWindowColour(QWidget& widget, const QColor& colour)
{
    QPalette p = widget.palette();
    p.setColor(QPalette::Window, colour);
    widget.setPalette(p);
}

// The screen as the sheet shows it, from construction (steps 1 and 2) to destruction
// (steps 5 and 6), so that the screen comes back whatever happens in between.
class PrintingState
{
public:
    PrintingState(Form& screen, const QColor& ownColour) : m_screen(screen), m_ownColour(ownColour)
    {
        // A focused control would print its cursor or focus frame, and hiding it would
        // send the focus elsewhere; it gets the focus back at the end.
        m_focus = screen.focusWidget();
        if (m_focus)
            m_focus->clearFocus();

        for (const char* name : SheetPrinter::WorkingControls) {
            QWidget* control = screen.findChild<QWidget*>(QString::fromLatin1(name));
            if (control && !control->isHidden()) {
                control->hide();
                m_hidden.emplace_back(control);
            }
        }
        setBackgrounds(Qt::white);
    }

    ~PrintingState()
    {
        setBackgrounds(m_ownColour);
        for (const QPointer<QWidget>& control : m_hidden)
            if (control)
                control->show();
        if (m_focus)
            m_focus->setFocus();
    }

    PrintingState(const PrintingState&) = delete;
    PrintingState& operator=(const PrintingState&) = delete;

private:
    void setBackgrounds(const QColor& colour)
    {
        for (const char* name : {"Option1", "Option2"})
            if (QWidget* option = m_screen.findChild<QWidget*>(QString::fromLatin1(name)))
                setWindowColour(*option, colour);
        m_screen.setBackground(colour);
    }

    Form& m_screen;
    QColor m_ownColour;
    QPointer<QWidget> m_focus;
    std::vector<QPointer<QWidget>> m_hidden;
};

QString suggestedFileName(const QString& documentName)
{
    QString name = documentName.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    if (name.isEmpty())
        name = QStringLiteral("Hoja de evaluación");
    return name + QStringLiteral(".pdf");
}

} // namespace

SheetPrinter::SheetPrinter(Form& screen, const QColor& ownColour) : m_screen(screen), m_ownColour(ownColour) {}

void SheetPrinter::print(const QString& documentName)
{
    std::optional<Failure> failure;
    {
        PrintingState printing(m_screen, m_ownColour);
        failure = printOnDefaultPrinter(documentName);
    }
    // The question comes on the screen as it was, not on the sheet.
    if (failure)
        offerPdf(*failure, documentName);
}

namespace {

// The print system's answer to the last request it was given. Qt's print support talks
// to libcups already; the library is only looked up here, at the first print, so that
// starting the program does not pay for loading it and all it depends on.
struct PrintSystemStatus
{
    int code = 0;
    QString reason;
    // IPP's last successful status (IPP_STATUS_OK_EVENTS_COMPLETE); anything above is an error.
    bool accepted() const { return code <= 0x0007; }
};

std::optional<PrintSystemStatus> lastPrintSystemStatus()
{
    static QLibrary cups(QStringLiteral("cups"), 2);
    using StatusFunction = int (*)();
    using ReasonFunction = const char* (*)();
    const auto status = reinterpret_cast<StatusFunction>(cups.resolve("cupsLastError"));
    const auto reason = reinterpret_cast<ReasonFunction>(cups.resolve("cupsLastErrorString"));
    if (!status || !reason)
        return std::nullopt;
    return PrintSystemStatus{status(), QString::fromUtf8(reason()).trimmed()};
}

} // namespace

std::optional<SheetPrinter::Failure> SheetPrinter::printOnDefaultPrinter(const QString& documentName)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return Failure{QStringLiteral("No hay ninguna impresora predeterminada: la hoja de evaluación no se imprimió."),
                       QPageLayout()};

    QPrinter printer(info, QPrinter::HighResolution);
    // Qt starts from its own default paper, not the one the printer is set up with.
    if (info.defaultPageSize().isValid())
        printer.setPageSize(info.defaultPageSize());
    printer.setDocName(documentName);
    const QPageLayout layout = printer.pageLayout();
    // Qt hands the document to the print system when the painter ends, but keeps the
    // answer to itself; the print system still holds it as its last status.
    const bool drawn = printPage(printer);
    const std::optional<PrintSystemStatus> status = lastPrintSystemStatus();
    if (drawn && (!status || status->accepted()))
        return std::nullopt;

    QString message = QStringLiteral("La impresora «%1» no aceptó la hoja de evaluación.").arg(info.printerName());
    if (status && !status->accepted() && !status->reason.isEmpty())
        message += QStringLiteral("\n(%1)").arg(status->reason);
    return Failure{message, layout};
}

bool SheetPrinter::printPage(QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // The painter's origin is the top left of the printable area.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    drawSheet(m_screen, painter, QRectF(QPointF(), QSizeF(printable.size())));
    return painter.end();
}

void SheetPrinter::offerPdf(const Failure& failure, const QString& documentName)
{
    const QString title = m_screen.windowTitle();
    if (!Dialogs::askYesNo(&m_screen, title,
                           failure.message + QStringLiteral("\n\n¿Desea guardarla como archivo PDF?")))
        return;
    QString fileName = Dialogs::saveFileName(&m_screen, QStringLiteral("Guardar la hoja de evaluación como PDF"),
                                             QDir::current().filePath(suggestedFileName(documentName)),
                                             QStringLiteral("Documentos PDF (*.pdf)"));
    if (fileName.isEmpty())
        return;
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".pdf");

    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    pdf.setDocName(documentName);
    if (failure.layout.isValid())
        pdf.setPageLayout(failure.layout);
    bool saved = false;
    {
        PrintingState printing(m_screen, m_ownColour);
        saved = printPage(pdf);
    }
    if (!saved)
        Dialogs::showError(&m_screen, title,
                           QStringLiteral("No se pudo guardar la hoja de evaluación en «%1».")
                               .arg(QDir::toNativeSeparators(fileName)));
}

void SheetPrinter::drawSheet(QWidget& screen, QPainter& painter, const QRectF& area)
{
    // Painting a widget straight onto a printer makes Qt rasterise it. Recorded into a
    // picture first, the same painting keeps its text, lines and shapes, and the
    // printer's own engine draws them at its resolution.
    QPicture picture;
    QPainter recorder(&picture);
    screen.render(&recorder, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    for (QObject* child : screen.children()) {
        auto* control = qobject_cast<QWidget*>(child);
        if (!control || control->isWindow() || !control->isVisibleTo(&screen))
            continue;
        // Drawings are cached at screen resolution; on paper they are drawn afresh.
        if (auto* drawing = qobject_cast<PictureBox*>(control)) {
            QSvgRenderer renderer(drawing->resource());
            if (renderer.isValid()) {
                renderer.render(&recorder, QRectF(drawing->geometry()));
                continue;
            }
        }
        control->render(&recorder, control->pos(), QRegion(), QWidget::DrawChildren);
    }
    recorder.end();

    const QSizeF size = screen.size();
    const QRectF placed = fitToArea(size, area);
    const qreal scale = placed.width() / size.width();
    painter.save();
    painter.translate(placed.topLeft());
    painter.scale(scale, scale);
    // A picture plays itself back at its recorded size in inches, scaling by the ratio of
    // resolutions; the scale above is already the whole of it.
    const QPaintDevice* device = painter.device();
    painter.scale(qreal(picture.logicalDpiX()) / device->logicalDpiX(),
                  qreal(picture.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(), picture);
    painter.restore();
}

QRectF SheetPrinter::fitToArea(QSizeF sheet, const QRectF& area)
{
    const qreal scale = std::min(area.width() / sheet.width(), area.height() / sheet.height());
    QRectF placed(QPointF(), sheet * scale);
    placed.moveCenter(area.center());
    return placed;
}
