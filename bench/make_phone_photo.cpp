// Writes the benchmarks' phone photo (a 12-megapixel JPEG) to the file given:
// make_phone_photo <file>.
#include <QFile>
#include <cstdio>

#include "tests/support/picture_fixtures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_phone_photo <file>\n");
        return 2;
    }
    const QByteArray photo = picture_fixtures::PhonePhoto();
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (photo.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(photo) != photo.size()) {
        std::fprintf(stderr, "make_phone_photo: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
