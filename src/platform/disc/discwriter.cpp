/*
 * Writes one local file onto a recordable CD through libburn and libisofs, behind the Writer
 * interface, and lets tests install another writer through a replaceable factory. BurnWriter scans
 * the drives once when it is made. chooseWriter grabs one drive, and startWrite builds an ISO
 * image holding the file under its disc name, starts libburn's write and starts a timer. Each
 * timer tick reads the drive's state and turns it into progress; once the drive is idle again it
 * reports completion, or the last library message as the failure. Both libraries are initialized
 * once per process, on first use.
 */
#include "platform/disc/discwriter.h"

#include <QFile>
#include <QTimer>

#include <libisofs/libisofs.h>
#include <libburn/libburn.h>

#include <unistd.h>

// libburn declares its C interface inside a C++ namespace of its own, while
// libisofs names the same C struct burn_source at global scope.
using namespace burn;
using BurnSource = burn::burn_source;

namespace Disc {

namespace {

// One speed unit is 176 kB/s, so a drive that reports 8448 kB/s gives 8448 / 176 = 48 in
// maxWriteSpeed.
constexpr int CdSpeedUnit = 176;   // kB/s of 1x
constexpr int PollInterval = 250;  // ms
// At 250 ms a poll, 20 idle polls give a started write about 5 seconds to show the drive busy
// before the write counts as over.
constexpr int MaxIdlePolls = 20;
constexpr useconds_t ScanPollMicroseconds = 2000;

// libburn and libisofs are set up once and left set up until the program ends.
bool librariesReady()
{
    // The lambda runs once, on the first call, as any function-local static does; a failure is
    // remembered as well, so later writers list no drive and do not try again.
    static const bool ready = [] {
        if (iso_init() < 0)
            return false;
        if (!burn_initialize())
            return false;
        burn_msgs_set_severities(const_cast<char *>("NEVER"), const_cast<char *>("SORRY"),
                                 const_cast<char *>("ledrano: "));
        return true;
    }();
    return ready;
}

// The libburn writer: scans the drives when made, builds an ISO image of the one
// file and writes it as a single data track, polling the drive from a timer.
class BurnWriter final : public Writer {
public:
    BurnWriter()
    {
        // Without the libraries m_count stays 0 and no timer is connected, so writers() is empty
        // and chooseWriter refuses every index.
        if (!librariesReady())
            return;
        // The scan runs in a thread of libburn's: 0 means not finished yet.
        // Giving up on 0 would list no drive on a machine that has one, and
        // leave the scan thread running into the program's end.
        unsigned int count = 0;
        int scanned = 0;
        while ((scanned = burn_drive_scan(&m_drives, &count)) == 0)
            usleep(ScanPollMicroseconds);
        // A failed scan also leaves m_count at 0; m_drives may still have been set, and the
        // destructor frees it if so.
        if (scanned < 0)
            return;
        m_count = int(count);
        connect(&m_poll, &QTimer::timeout, this, &BurnWriter::poll);
    }

    // The chosen drive is released before the drive list that holds it is freed.
    ~BurnWriter() override
    {
        if (m_chosen >= 0)
            burn_drive_release(m_drives[m_chosen].drive, 0);
        if (m_drives)
            burn_drive_info_free(m_drives);
    }

    QStringList writers() const override
    {
        QStringList list;
        for (int i = 0; i < m_count; ++i) {
            const burn_drive_info &info = m_drives[i];
            // Each of the three parts is read as Latin-1 and trimmed, giving the "vendor: product
            // revision" form.
            list.append(QString::fromLatin1(info.vendor).trimmed() + QStringLiteral(": ")
                        + QString::fromLatin1(info.product).trimmed() + QLatin1Char(' ')
                        + QString::fromLatin1(info.revision).trimmed());
        }
        return list;
    }

    bool chooseWriter(int index) override
    {
        // A new choice first releases the previous drive, so at most one drive is grabbed at a
        // time, and after a failed grab none is chosen.
        if (m_chosen >= 0) {
            burn_drive_release(m_drives[m_chosen].drive, 0);
            m_chosen = -1;
        }
        if (index < 0 || index >= m_count || !burn_drive_grab(m_drives[index].drive, 1))
            return false;
        m_chosen = index;
        // A drive that was grabbed but writes neither CD-R nor CD-RW stays chosen; the false
        // result tells the caller not to use it.
        return m_drives[index].write_cdr || m_drives[index].write_cdrw;
    }

    int maxWriteSpeed() const override
    {
        return m_chosen < 0 ? 0 : burn_drive_get_write_speed(m_drives[m_chosen].drive) / CdSpeedUnit;
    }

    bool hasWritableDisc() const override
    {
        if (m_chosen < 0)
            return false;
        const burn_disc_status status = burn_disc_get_status(m_drives[m_chosen].drive);
        // Any other state, such as a full disc or no disc, counts as not writable.
        return status == BURN_DISC_BLANK || status == BURN_DISC_APPENDABLE;
    }

    void setFile(const QString &localPath, const QString &discName) override
    {
        m_localPath = localPath;
        m_discName = discName;
    }

    void setVolumeLabel(const QString &label) override { m_label = label; }

    bool startWrite() override
    {
        if (m_chosen < 0 || !QFile::exists(m_localPath))
            return false;
        // The ISO image is made first, so that a missing image leaves no disc, session or track
        // behind.
        BurnSource *image = isoImageSource();
        if (!image)
            return false;
        burn_drive *drive = m_drives[m_chosen].drive;
        m_disc = burn_disc_create();
        burn_session *session = burn_session_create();
        burn_track *track = burn_track_create();
        burn_disc_add_session(m_disc, session, BURN_POS_END);
        // Data track in Mode 1, with no offset and no tail, padded.
        burn_track_define_data(track, 0, 0, 1, BURN_MODE1);
        // A fifo of 1024 chunks of 2048 bytes, 2 MiB in all, reads the image ahead of the drive.
        BurnSource *fifo = burn_fifo_source_new(image, 2048, 1024, 0);
        burn_track_set_source(track, fifo);
        burn_session_add_track(session, track, BURN_POS_END);
        // libburn counts references: once the track, session and disc hold theirs, the local ones
        // are dropped, and only the disc is left for this class to free.
        burn_source_free(fifo);
        burn_source_free(image);
        burn_track_free(track);
        burn_session_free(session);

        burn_write_opts *options = burn_write_opts_new(drive);
        // No power calibration before writing, and buffer-underrun protection on.
        burn_write_opts_set_perform_opc(options, 0);
        burn_write_opts_set_underrun_proof(options, 1);
        char reasons[BURN_REASONS_LEN];
        // libburn picks a write type for this disc and drive; when none fits, its reasons are kept
        // for extendedErrorText and the disc is freed.
        if (burn_write_opts_auto_write_type(options, m_disc, reasons, 0) == BURN_WRITE_NONE) {
            m_extended = QString::fromLocal8Bit(reasons);
            burn_write_opts_free(options);
            burn_disc_free(m_disc);
            m_disc = nullptr;
            return false;
        }
        // Zero for both reading and writing asks for the drive's fastest speed.
        burn_drive_set_speed(drive, 0, 0);
        // The write goes on in libburn's own thread after this returns, so m_disc is kept until
        // poll sees the drive idle.
        burn_disc_write(options, m_disc);
        burn_write_opts_free(options);
        // The counters are reset for each write, so a second write again gets its grace period for
        // the drive to start.
        m_seenBusy = false;
        m_idlePolls = 0;
        m_poll.start(PollInterval);
        return true;
    }

    QString extendedErrorText() const override { return m_extended; }

private:
    // One image whose root holds only the local file under m_discName; the label is both the image
    // name and the volume id, in Latin-1. Any failure returns null, and the local image reference
    // is dropped either way.
    BurnSource *isoImageSource()
    {
        IsoImage *image = nullptr;
        if (iso_image_new(m_label.toLatin1().constData(), &image) < 0)
            return nullptr;
        iso_image_set_volume_id(image, m_label.toLatin1().constData());
        IsoNode *node = nullptr;
        ::burn_source *source = nullptr;
        IsoWriteOpts *options = nullptr;
        if (iso_tree_add_new_node(image, iso_image_get_root(image),
                                  QFile::encodeName(m_discName).constData(),
                                  QFile::encodeName(m_localPath).constData(), &node)
                >= 0
            && iso_write_opts_new(&options, 0) >= 0) {
            iso_write_opts_set_rockridge(options, 1);
            iso_write_opts_set_joliet(options, 1);
            if (iso_image_create_burn_source(image, options, &source) < 0)
                source = nullptr;
            iso_write_opts_free(options);
        }
        iso_image_unref(image);
        return reinterpret_cast<BurnSource *>(source);
    }

    void poll()
    {
        // The timer runs only after startWrite succeeded, so a drive is chosen here.
        burn_drive *drive = m_drives[m_chosen].drive;
        burn_progress state{};
        const burn_drive_status status = burn_drive_get_status(drive, &state);
        // The drive may still report idle on the first polls after the start.
        if (status != BURN_DRIVE_IDLE || (!m_seenBusy && ++m_idlePolls < MaxIdlePolls)) {
            // Before the drive is first seen busy, polls 1 to 19 that find it idle keep waiting
            // and the 20th ends the write; once busy has been seen, the first idle poll ends it.
            m_seenBusy = m_seenBusy || status != BURN_DRIVE_IDLE;
            if (state.sectors > 0)
                emit progress(int(200.0 * state.sector / state.sectors));
            return;
        }
        m_poll.stop();
        burn_disc_free(m_disc);
        m_disc = nullptr;
        if (burn_drive_wrote_well(drive)) {
            emit writeCompleted();
            return;
        }
        m_extended = lastMessage();
        // The failure is a device error with the code for an undescribed error; the drive's own
        // words are left in m_extended.
        emit writeError(DeviceError, UnknownDeviceError);
    }

    static QString lastMessage()
    {
        int code = 0;
        char text[BURN_MSGS_MESSAGE_LEN] = {};
        int osErrno = 0;
        char severity[80] = {};
        QString last;
        // Every queued message, of any severity, is read and dropped, and only the text of the
        // last one is kept.
        while (burn_msgs_obtain(const_cast<char *>("ALL"), &code, text, &osErrno, severity) > 0)
            last = QString::fromLocal8Bit(text);
        return last;
    }

    burn_drive_info *m_drives = nullptr;
    int m_count = 0;
    int m_chosen = -1;
    burn_disc *m_disc = nullptr;
    QString m_localPath;
    QString m_discName;
    QString m_label;
    QString m_extended;
    QTimer m_poll;
    bool m_seenBusy = false;
    int m_idlePolls = 0;
};

WriterFactory &factory()
{
    // By default the factory makes the libburn writer.
    static WriterFactory f = [] { return createSystemWriter(); };
    return f;
}

} // namespace

std::unique_ptr<Writer> createSystemWriter()
{
    return std::make_unique<BurnWriter>();
}

std::unique_ptr<Writer> createWriter()
{
    return factory()();
}

WriterFactory setWriterFactory(WriterFactory f)
{
    // The factory in use is returned, so a test can put it back when it is done.
    WriterFactory previous = std::move(factory());
    factory() = std::move(f);
    return previous;
}

} // namespace Disc
