#include "results_screen/CachingHeaderView.h"

CachingHeaderView::CachingHeaderView(Qt::Orientation orientation, QWidget* parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize CachingHeaderView::sectionSizeFromContents(int logicalIndex) const
{
    // Another font, style or sort mark measures anew.
    if (font() != m_font || style() != m_style || isSortIndicatorShown() != m_withIndicator) {
        m_sizes.clear();
        m_font = font();
        m_style = style();
        m_withIndicator = isSortIndicatorShown();
    }
    const QString text = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    if (const auto known = m_sizes.constFind(text); known != m_sizes.cend())
        return *known;
    const QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_sizes.insert(text, size);
    return size;
}
