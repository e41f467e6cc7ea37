// SPDX-License-Identifier: GPL-3.0-or-later
#include "importer/GpxReader.h"

#include "importer/TrackDistance.h"
#include "importer/XmlValues.h"

#include <QBuffer>
#include <QDateTime>

#include <libxml/SAX2.h>
#include <libxml/parser.h>

#include <memory>

namespace importer {
namespace {

struct GpxTrack {
    TrackLength length;
    std::optional<qint64> first; // milliseconds since the epoch, of the first and last timed point
    qint64 last = 0;
    double metresAtFirst = 0, metresAtLast = 0; // along the track, at the first and last timed point
    qsizetype points = 0;
    qsizetype timedPoints = 0;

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
// parser without a tree). A track point counts when it is a child of a track segment, wherever
// that sits; a segment within a segment, and anything else within a point but its time, is
// passed over. Entities declared in the document are not read: a reference to one is an error.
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
        return result();
    }

private:
    struct FreeContext {
        void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
    };
    std::unique_ptr<xmlParserCtxt, FreeContext> m_context;
    GpxTrack m_track;
    bool m_rootSeen = false;
    int m_depth = 0;
    int m_segmentDepth = 0; // of the segment being read, 0 outside one
    int m_pointDepth = 0;   // of the point being read, 0 outside one
    bool m_inTime = false;
    QByteArray m_text; // the time's text so far: its room is kept from point to point
    std::optional<QString> m_problem;
    XmlError m_error;

    int line() const { return xmlSAX2GetLineNumber(m_context.get()); }

    void stop(QString problem) {
        m_problem = std::move(problem);
        xmlStopParser(m_context.get());
    }

    static GpxParse& self(void* context) { return *static_cast<GpxParse*>(context); }

    static void onStart(void* context, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                        int attributeCount, int, const xmlChar** attributes) {
        self(context).start(QByteArrayView(reinterpret_cast<const char*>(name)), attributeCount, attributes);
    }
    static void onEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { self(context).end(); }
    static void onText(void* context, const xmlChar* text, int length) {
        GpxParse& parse = self(context);
        if (parse.m_inTime)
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
                stop(QStringLiteral("It is not a GPX file (its document is <%1>).").arg(QString::fromUtf8(name)));
        } else if (m_inTime) {
            stop(QStringLiteral("It is not well-formed XML (line %1: a time holds the element <%2>).")
                     .arg(line())
                     .arg(QString::fromUtf8(name)));
        } else if (m_pointDepth) {
            if (m_depth == m_pointDepth + 1 && name == "time") {
                m_inTime = true;
                m_text.resize(0);
            }
        } else if (m_segmentDepth) {
            if (m_depth == m_segmentDepth + 1 && name == "trkpt")
                startPoint(attributeCount, attributes);
        } else if (name == "trkseg") {
            m_segmentDepth = m_depth;
            m_track.length.endSegment();
        }
    }

    // A point's position from its attributes (each five pointers: name, prefix, namespace,
    // value and the value's end). GPX writes its own without a prefix.
    void startPoint(int attributeCount, const xmlChar** attributes) {
        std::optional<double> latitude;
        std::optional<double> longitude;
        for (int i = 0; i < attributeCount; ++i) {
            const xmlChar** attribute = attributes + 5 * i;
            if (attribute[1])
                continue;
            const QByteArrayView name(reinterpret_cast<const char*>(attribute[0]));
            const QByteArrayView value(reinterpret_cast<const char*>(attribute[3]),
                                       reinterpret_cast<const char*>(attribute[4]));
            if (name == "lat")
                latitude = ReadXmlNumber(value);
            else if (name == "lon")
                longitude = ReadXmlNumber(value);
        }
        if (!latitude || !longitude || !IsValidPosition(*latitude, *longitude)) {
            stop(QStringLiteral("A track point on line %1 has no valid position.").arg(line()));
            return;
        }
        m_pointDepth = m_depth;
        m_track.length.add({*latitude, *longitude});
        ++m_track.points;
    }

    void end() {
        if (m_inTime) {
            m_inTime = false;
            if (const auto time = ReadXmlMSecs(m_text))
                m_track.addTime(*time);
            else
                stop(QStringLiteral("A track point on line %1 has a time that cannot be read.").arg(line()));
        } else if (m_depth == m_pointDepth) {
            m_pointDepth = 0;
        } else if (m_depth == m_segmentDepth) {
            m_segmentDepth = 0;
        }
        --m_depth;
    }

    static QString kilometresText(double metres) { return QString::number(metres / 1000.0, 'f', 2); }

    ReadResult result() const {
        const GpxTrack& track = m_track;
        if (track.points < 2)
            return ReadResult::failure(QStringLiteral("It holds no track of two points or more."));
        if (!track.first || *track.first == track.last)
            return ReadResult::failure(QStringLiteral("Its track has no times, so the run's time is unknown."));
        const double metres = track.length.metres();
        const double timedMetres = track.metresAtLast - track.metresAtFirst;
        if (timedMetres < MinTimedShare * metres)
            return ReadResult::failure(
                QStringLiteral("Its times cover only %1 km of its %2 km track (%3 of %4 points have a time), "
                               "so the run's time is unknown.")
                    .arg(kilometresText(timedMetres), kilometresText(metres))
                    .arg(track.timedPoints)
                    .arg(track.points));
        const Activity activity{QDateTime::fromMSecsSinceEpoch(*track.first, Qt::UTC),
                                double(track.last - *track.first) / 1000.0, metres / 1000.0, {}};
        if (!IsUsable(activity))
            return ReadResult::failure(QStringLiteral("Its track does not go forward in time and distance."));
        return {{activity}, {}};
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
