// Writes the picture fixtures into the folder given: make_picture_fixtures <folder>.
#include <QDir>
#include <QFile>
#include <cstdio>

#include "tests/support/picture_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_fixtures <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_picture_fixtures: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const picture_fixtures::Fixture& f : picture_fixtures::All()) {
        QFile file(folder.filePath(QString::fromStdString(f.name)));
        if (f.bytes.isEmpty() || !file.open(QIODevice::WriteOnly) ||
            file.write(f.bytes) != f.bytes.size()) {
            std::fprintf(stderr, "make_picture_fixtures: cannot write %s\n", f.name.c_str());
            return 1;
        }
    }
    return 0;
}
