/*
 * Reads a PDF back through three poppler command-line tools: pdfinfo for the page count and size,
 * pdftotext for the text in layout order, and pdftoppm for the first page as a 72 dpi PNG, one
 * pixel per point. onPaper maps a window point through SheetDrawing::fitToArea, and colourAt
 * samples the image there.
 */
#include "tests/support/SheetPage.h"

#include "printing/SheetDrawing.h"

#include <QColor>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Gives empty output when the tool cannot start, takes over 60 seconds, or exits non-zero, so
    // callers see zero pages, empty text or a null image.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

} // namespace

QString SheetPage::missingTools()
{
    // Reports the first missing tool in this order.
    for (const char* tool : {"pdfinfo", "pdftotext", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return QStringLiteral("%1 (poppler-utils) is not installed").arg(QLatin1String(tool));
    return QString();
}

const QStringList& SheetPage::workingCaptions()
{
    static const QStringList captions{"Guardar Registro",
                                      "Registro Siguiente",
                                      "Registro Anterior",
                                      "Regresar",
                                      "Borrar",
                                      "Procesar",
                                      "Datos",
                                      "IMPRIMIR",
                                      "Salir",
                                      "Opciones",
                                      "REGISTRO"};
    return captions;
}

SheetPage::SheetPage(const QString& pdf)
{
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {pdf}));
    // MultilineOption makes ^ match at each line of pdfinfo's output; with no "Pages:" line the
    // count is 0.
    const auto pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption).match(info);
    m_pages = pages.hasMatch() ? pages.captured(1).toInt() : 0;
    const auto size = QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts"),
                                         QRegularExpression::MultilineOption)
                          .match(info);
    // For "Page size:      595.276 x 841.89 pts (A4)", the size becomes 595.276 by 841.89. Without
    // a match it stays an invalid QSizeF.
    if (size.hasMatch())
        m_pagePoints = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());

    m_text = QString::fromUtf8(run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                                 QStringLiteral("-layout"), pdf, QStringLiteral("-")}));

    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    // -singlefile renders only the first page and writes base.png with no page-number suffix. The
    // temporary folder lives until the constructor ends, after the load.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
    m_image.load(base + QStringLiteral(".png"));
}

QPointF SheetPage::onPaper(QPointF windowPoint, QSizeF windowSize, const QRectF& printableArea)
{
    const QRectF placed = SheetDrawing::fitToArea(windowSize, printableArea);
    // One scale, placed width over window width, serves both axes. Example: a window 800 wide
    // placed 400 wide at (20, 30) gives a scale of 0.5, so (100, 50) lands at (70, 55).
    return placed.topLeft() + windowPoint * (placed.width() / windowSize.width());
}

QColor SheetPage::colourAt(QPointF windowPoint, QSizeF windowSize, const QRectF& printableArea) const
{
    const QPoint p = onPaper(windowPoint, windowSize, printableArea).toPoint();
    // An invalid QColor when the point falls outside the image, or when the image never loaded.
    return m_image.valid(p) ? m_image.pixelColor(p) : QColor();
}
