#include "results_screen/CachingHeaderView.h"

CachingHeaderView::CachingHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize CachingHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    // The sort mark takes room beside every heading while it is shown.
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    return m_sizes.sizeOf(text, font(), style(), isSortIndicatorShown() ? 1 : 0,
                          [&] { return QHeaderView::sectionSizeFromContents(logicalIndex); });
}
