// Makes the desktop icon from one of the shipped pictures: the picture scaled to fit a square
// of the given size, centred on a transparent ground, written as PNG.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: tovrin-make-icon PICTURE OUT.png SIZE\n");
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    const int size = QString::fromLatin1(argv[3]).toInt();
    if (picture.isNull() || size <= 0) {
        std::fprintf(stderr, "tovrin-make-icon: cannot read %s\n", argv[1]);
        return 1;
    }
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    const QImage scaled = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    {
        QPainter p(&icon);
        p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    }
    if (!icon.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "tovrin-make-icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
