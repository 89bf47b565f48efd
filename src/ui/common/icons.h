#pragma once
#include <QIcon>
#include <QString>

// An icon that reads its image file only when it is first drawn or measured. A window with some
// forty commands shows most of their icons only when a menu opens, if ever. Sizes and pixmaps
// are those of the icon read at once.
QIcon DeferredIcon(const QString &path);
