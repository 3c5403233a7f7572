// The pictures of the workbench's buttons, drawn with QPainter so that the program needs no
// image files: drawing tools, edit tools, view tools and the layer strip's icons.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace dvp {

// An icon by name ("line", "circle", "trim", "shown", "locked", ...); an unknown name gives
// an empty icon.
QIcon toolIcon(const QString& name);
QPixmap toolPixmap(const QString& name, int size = 24);

} // namespace dvp
