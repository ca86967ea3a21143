#ifndef PRIVATEFOLDER_H
#define PRIVATEFOLDER_H

#include <QString>

struct stat;

// The one rule for a folder that is the user's alone: the user owns it and no
// one else may write to it, so no one else can put a file or a link in it or
// take one away. Files with fixed names (a page file, a printed page) go only
// into such a folder.
namespace PrivateFolder {

// The folder's status says only the user can write to it.
bool onlyUserWrites(const struct stat& status);

// Empty when path (its link followed) is a folder only the user can write to,
// and the user can write to it; else why not.
QString whyNotPrivate(const QString& path);

// Empty when a folder the user makes in path stays theirs: path is private, or
// its owner is the user or the system and only owners may rename in it
// (sticky); else why not.
QString whyNotBase(const QString& path);

}

#endif
