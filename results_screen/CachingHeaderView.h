#pragma once
// The class table's header: it measures each heading once. The stock header forgets its measure whenever a column is
// resized, and fitting the columns resizes all of them; each new measure lays out every heading's text again.

#include "results_screen/TextSizes.h"

#include <QHeaderView>

class CachingHeaderView : public QHeaderView
{
public:
    // As the table view's own header: its sections clickable, the current one highlighted.
    explicit CachingHeaderView(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    // As the stock header's, for a model whose headings differ in their text alone: no icon or font of their own.
    QSize sectionSizeFromContents(int logicalIndex) const override;

private:
    mutable TextSizes m_sizes;
};
