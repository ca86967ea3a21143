#ifndef SYSTEMPATH_H
#define SYSTEMPATH_H

#include <QString>

// Paths as the system reads them. Tidied as text, "a/lnk/../p.kvp" names
// a/p.kvp, where the system goes up from wherever lnk leads: a path that
// reaches us is resolved by the system, never by its text.
namespace SystemPath {

// The absolute path of the same file, holding no "." or ".." (so that Qt's
// tidying of it as text changes nothing): the part up to its last ".." is
// resolved by the system; the rest is kept as given, links and all. When
// that part names no folder, the path as given, made absolute.
QString absolute(const QString& path);

// A path of the file relative to the folder that the system resolves, from
// that folder, to the same file: taken between the real paths of the folder
// and of the file's folder where they resolve, since a ".." in it goes up
// from wherever the links on the way lead.
QString relative(const QString& folder, const QString& path);

}

#endif
