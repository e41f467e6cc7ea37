// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/GpxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QBuffer>
#include <QDateTime>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <memory>
#include <utility>
#include <variant>

namespace importer {
namespace {

struct GpxTrack {
    TrackLength length;
    std::optional<qint64> first; // milliseconds since the epoch, of the first and last timed point
    qint64 last = 0;
    double metresAtFirst = 0, metresAtLast = 0; // along the track, at the first and last timed point
    qsizetype points = 0;
    qsizetype placedPoints = 0; // with a position
    qsizetype timedPoints = 0;
    QString sport; // from the track's <type>, empty when it names none

    void addTime(qint64 time) {
        if (!first) {
            first = time;
            metresAtFirst = length.metres();
        }
        last = time;
        metresAtLast = length.metres();
        ++timedPoints;
    }
};

QString kilometresText(double metres) {
    return QString::number(metres / 1000.0, 'f', 2);
}

// The track's run, or why it has none.
std::variant<Activity, QString> runOf(const GpxTrack& track) {
    if (track.timedPoints < 2)
        return QStringLiteral("Its track has no times, so the run's time is unknown.");
    if (track.placedPoints == 0)
        return QStringLiteral("Its track has no positions, so the run's distance is unknown.");
    const QDateTime start = QDateTime::fromMSecsSinceEpoch(*track.first, Qt::UTC);
    if (*track.first == track.last)
        return QStringLiteral("All the times of its track are the same (%1), so the run's time is unknown.")
            .arg(start.toString(Qt::ISODate));
    const double metres = track.length.metres();
    const double timedMetres = track.metresAtLast - track.metresAtFirst;
    if (timedMetres < MinTimedShare * metres)
        return QStringLiteral("Its times cover only %1 km of its %2 km track (%3 of %4 points have a time), "
                              "so the run's time is unknown.")
            .arg(kilometresText(timedMetres), kilometresText(metres))
            .arg(track.timedPoints)
            .arg(track.points);
    const Activity activity{start, double(track.last - *track.first) / 1000.0, metres / 1000.0, track.sport};
    if (!IsUsable(activity))
        return QStringLiteral("Its track does not go forward in time and distance.");
    return activity;
}

// Each <trk> is a run of its own: a file may hold several days' runs, and one long run from the
// first track's start to the last one's end would be none of them. Tracks of fewer than two
// points have no run and are passed over.
// planned: the document holds a route or waypoints, for the message when no track has a run.
ReadResult result(const QList<GpxTrack>& tracks, bool planned) {
    QList<const GpxTrack*> recorded;
    for (const GpxTrack& track : tracks)
        if (track.points >= 2)
            recorded << &track;
    if (recorded.isEmpty()) {
        if (planned)
            return ReadResult::failure(QStringLiteral(
                "It holds only a planned route or waypoints, no recorded track, so there is no run in it."));
        return ReadResult::failure(QStringLiteral("It holds no track of two points or more."));
    }
    ReadResult read;
    for (qsizetype i = 0; i < recorded.size(); ++i) {
        std::variant<Activity, QString> run = runOf(*recorded[i]);
        if (QString* problem = std::get_if<QString>(&run)) {
            if (recorded.size() == 1)
                return ReadResult::failure(*problem);
            problem->front() = problem->front().toLower();
            return ReadResult::failure(QStringLiteral("Its track %1 of %2 has no run: %3")
                                           .arg(i + 1)
                                           .arg(recorded.size())
                                           .arg(*problem));
        }
        read.activities << std::get<Activity>(run);
    }
    return read;
}

// The parser's first error, in the form the other readers give theirs.
struct XmlError {
    int line = 0;
    int column = 0;
    QString message;
};

// libxml2 reports some errors (an encoding's conversion failing) through its thread's generic
// handler, which writes to standard error: while a document is read, they are dropped. The
// parse itself reports them as an error of its own.
class QuietGenericErrors {
public:
    QuietGenericErrors() : m_handler(xmlGenericError), m_context(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, &QuietGenericErrors::drop);
    }
    ~QuietGenericErrors() { xmlSetGenericErrorFunc(m_context, m_handler); }
    QuietGenericErrors(const QuietGenericErrors&) = delete;
    QuietGenericErrors& operator=(const QuietGenericErrors&) = delete;

private:
    xmlGenericErrorFunc m_handler;
    void* m_context;

    static void drop(void*, const char*, ...) {}
};

// The reading of one document as libxml2's SAX parser reports it, element by element (its stream
// parser without a tree). A track (<trk>) may sit anywhere outside another track; its segments
// and its <type> are its children, a segment's points the segment's, a point's time the
// point's. Anything else within a track is passed over, a route or waypoint outside one noted.
// Entities declared in the document are not read: a reference to one is an error.
class GpxParse {
public:
    GpxParse() {
        xmlSAXHandler handler{};
        handler.initialized = XML_SAX2_MAGIC;
        handler.startElementNs = &GpxParse::onStart;
        handler.endElementNs = &GpxParse::onEnd;
        handler.characters = &GpxParse::onText;
        handler.cdataBlock = &GpxParse::onText;
        handler.serror = &GpxParse::onError;
        m_context.reset(xmlCreatePushParserCtxt(&handler, this, nullptr, 0, nullptr));
        if (m_context)
            xmlCtxtUseOptions(m_context.get(), XML_PARSE_NONET);
    }

    ReadResult read(QIODevice& device) {
        if (!m_context)
            return ReadResult::failure(QStringLiteral("It cannot be read: out of memory."));
        constexpr qint64 Block = 64 << 10;
        std::unique_ptr<char[]> buffer(new char[Block]);
        for (bool last = false; !last && !m_problem;) {
            const qint64 got = device.read(buffer.get(), Block);
            last = got <= 0;
            xmlParseChunk(m_context.get(), buffer.get(), last ? 0 : int(got), last);
        }
        if (m_problem)
            return ReadResult::failure(*m_problem);
        if (!m_context->wellFormed)
            return ReadResult::failure(QStringLiteral("It is not well-formed XML (line %1, column %2: %3).")
                                           .arg(m_error.line)
                                           .arg(m_error.column)
                                           .arg(m_error.message));
        if (!m_rootSeen)
            return ReadResult::failure(QStringLiteral("It holds no XML document."));
        return result(m_tracks, m_planned);
    }

private:
    struct FreeContext {
        void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
    };
    std::unique_ptr<xmlParserCtxt, FreeContext> m_context;
    QList<GpxTrack> m_tracks; // the last one is being read while m_trackDepth is set
    bool m_planned = false;   // a route or waypoints, for the message when no track has a run
    bool m_rootSeen = false;
    int m_depth = 0;
    int m_trackDepth = 0;   // of the track being read, 0 outside one
    int m_segmentDepth = 0; // of the segment being read, 0 outside one
    int m_pointDepth = 0;   // of the point being read, 0 outside one
    // The element whose text is being gathered: a point's time or a track's type.
    enum class Text { None, Time, Type } m_inText = Text::None;
    QByteArray m_text; // its text so far: the room is kept from point to point
    std::optional<QString> m_problem;
    XmlError m_error;

    int line() const { return xmlSAX2GetLineNumber(m_context.get()); }

    void stop(QString problem) {
        m_problem = std::move(problem);
        xmlStopParser(m_context.get());
    }

    static GpxParse& self(void* context) { return *static_cast<GpxParse*>(context); }

    static void onStart(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int,
                        const xmlChar**, int attributeCount, int, const xmlChar** attributes) {
        self(context).start(QByteArrayView(reinterpret_cast<const char*>(name)), attributeCount, attributes);
    }
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { self(context).end(); }
    static void onText(void* context, const xmlChar* text, int length) {
        GpxParse& parse = self(context);
        if (parse.m_inText != Text::None)
            parse.m_text.append(reinterpret_cast<const char*>(text), length);
    }
    static void onError(void* context, xmlErrorPtr error) {
        GpxParse& parse = self(context);
        XmlError& first = parse.m_error;
        if (!first.message.isEmpty() || !error || error->level != XML_ERR_FATAL || !error->message)
            return;
        first = {error->line, error->int2, QString::fromUtf8(error->message).trimmed()};
        // What the stream parser says of a file cut off within its elements.
        if (error->code == XML_ERR_DOCUMENT_END && parse.m_depth > 0)
            first.message = QStringLiteral("Premature end of document.");
    }

    void start(QByteArrayView name, int attributeCount, const xmlChar** attributes) {
        ++m_depth;
        if (!m_rootSeen) {
            m_rootSeen = true;
            if (name != "gpx")
                stop(QStringLiteral("It is not a GPX file (its document is <%1>).")
                         .arg(QString::fromUtf8(name)));
        } else if (m_inText != Text::None) {
            stop(QStringLiteral("It is not well-formed XML (line %1: a %2 holds the element <%3>).")
                     .arg(line())
                     .arg(m_inText == Text::Time ? QLatin1String("time") : QLatin1String("type"))
                     .arg(QString::fromUtf8(name)));
        } else if (m_pointDepth) {
            if (m_depth == m_pointDepth + 1 && name == "time")
                gatherText(Text::Time);
        } else if (m_segmentDepth) {
            if (m_depth == m_segmentDepth + 1 && name == "trkpt")
                startPoint(attributeCount, attributes);
        } else if (m_trackDepth) {
            if (m_depth == m_trackDepth + 1 && name == "trkseg") {
                m_segmentDepth = m_depth;
                m_tracks.back().length.endSegment();
            } else if (m_depth == m_trackDepth + 1 && name == "type") {
                gatherText(Text::Type);
            }
        } else if (name == "trk") {
            m_trackDepth = m_depth;
            m_tracks.emplaceBack();
        } else {
            m_planned = m_planned || name == "rte" || name == "wpt";
        }
    }

    void gatherText(Text kind) {
        m_inText = kind;
        m_text.resize(0);
    }

    // A point's position from its attributes (each five pointers: name, prefix, namespace,
    // value and the value's end). GPX writes its own without a prefix. Watches write a point
    // taken without a fix with both empty (lat="" lon=""): its time counts, and the distance
    // runs on from the last point with a position to the next.
    void startPoint(int attributeCount, const xmlChar** attributes) {
        std::optional<double> latitude;
        std::optional<double> longitude;
        bool positionGiven = false;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + 5 * i;
            if (attribute[1])
                continue;
            const QByteArrayView name(reinterpret_cast<const char*>(attribute[0]));
            const QByteArrayView value(reinterpret_cast<const char*>(attribute[3]),
                                       reinterpret_cast<const char*>(attribute[4]));
            const bool isPosition = name == "lat" || name == "lon";
            positionGiven = positionGiven || (isPosition && !IsBlankXml(value));
            if (name == "lat")
                latitude = ReadXmlNumber(value);
            else if (name == "lon")
                longitude = ReadXmlNumber(value);
        }
        const bool valid = latitude && longitude && IsValidPosition(*latitude, *longitude);
        if (positionGiven && !valid) {
            stop(QStringLiteral("A track point on line %1 has no valid position.").arg(line()));
            return;
        }
        m_pointDepth = m_depth;
        GpxTrack& track = m_tracks.back();
        if (valid) {
            track.length.add({*latitude, *longitude});
            ++track.placedPoints;
        }
        ++track.points;
    }

    void end() {
        const Text gathered = std::exchange(m_inText, Text::None);
        if (gathered == Text::Time) {
            if (const auto time = ReadXmlMSecs(m_text))
                m_tracks.back().addTime(*time);
            else
                stop(QStringLiteral("A track point on line %1 has a time that cannot be read.").arg(line()));
        } else if (gathered == Text::Type) {
            m_tracks.back().sport = SportOfWord(QString::fromUtf8(m_text));
        } else if (m_depth == m_pointDepth) {
            m_pointDepth = 0;
        } else if (m_depth == m_segmentDepth) {
            m_segmentDepth = 0;
        } else if (m_depth == m_trackDepth) {
            m_trackDepth = 0;
        }
        --m_depth;
    }
};

} // namespace

ReadResult ReadGpx(QIODevice& device) {
    const QuietGenericErrors quiet;
    return GpxParse().read(device);
}

ReadResult ReadGpx(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadGpx(buffer);
}

} // namespace importer
