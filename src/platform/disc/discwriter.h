#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// Writing one file onto a recordable CD. The writer works on its own once a
// write has started; progress, completion and failure arrive as signals on the
// thread that started it.
namespace Disc {

// The failure kinds of writeError, as the program words them: 0/1 buffers,
// 2 a file error, 3 a device error (with its code), 4/5 the disc image.
enum ErrorKind : int { ReadBuffer = 0, WriteBuffer = 1, FileError = 2, DeviceError = 3,
                       NoTracks = 4, BadTracks = 5 };
// A device error the drive did not describe; extendedErrorText() says more.
inline constexpr int UnknownDeviceError = 1051;

class Writer : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The writers found on this machine, each described as
    // "vendor: product revision".
    virtual QStringList writers() const = 0;
    // Makes writer i the one to use; false when it cannot be used.
    virtual bool chooseWriter(int index) = 0;
    // The chosen writer's fastest write speed in CD units (1x = 176.4 kB/s); 0
    // when it does not say.
    virtual int maxWriteSpeed() const = 0;
    // A writable (blank or appendable) disc is in the chosen writer.
    virtual bool hasWritableDisc() const = 0;
    // The file to write: the local file, stored in the disc's root as discName.
    virtual void setFile(const QString &localPath, const QString &discName) = 0;
    virtual void setVolumeLabel(const QString &label) = 0;
    // Starts the write; false when it could not start.
    virtual bool startWrite() = 0;
    // The writer's own words on the last failure.
    virtual QString extendedErrorText() const = 0;

signals:
    void progress(int value);        // 0..200: the window halves it
    void writeCompleted();
    void writeError(int kind, int code);
};

// The writer the backup window uses: by default the one of this machine's
// drives. Tests install their own, so no test reaches for real hardware.
using WriterFactory = std::function<std::unique_ptr<Writer>()>;
std::unique_ptr<Writer> createWriter();
// The writer of this machine's drives (libburn).
std::unique_ptr<Writer> createSystemWriter();
WriterFactory setWriterFactory(WriterFactory factory);

} // namespace Disc
