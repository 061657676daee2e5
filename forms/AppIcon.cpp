#include "forms/AppIcon.h"

#include "forms/PictureBox.h"

#include <QPixmap>

#include <array>

namespace {

// Rendered at build time (assets/CMakeLists.txt). A window system takes every size a window icon offers when the
// window first shows, so the window gets the small ones only; the desktop's icon theme holds the large ones.
constexpr std::array<int, 5> WindowIconSizes{16, 24, 32, 48, 64};

} // namespace

QIcon appIcon()
{
    // From the SVG, QIcon would load the icon-engine plugin and draw the picture once for each size.
    static const QIcon icon = [] {
        QIcon sizes;
        for (int size : WindowIconSizes)
            sizes.addPixmap(
                QPixmap::fromImage(PictureBox::rendered(QStringLiteral(":/pictures/icon.svg"), {size, size})));
        return sizes;
    }();
    return icon;
}
