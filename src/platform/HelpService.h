#pragma once
// Help: a topic per context number of a help file, and the keyword search.

#include <QList>
#include <QString>

namespace platform {

class HelpService {
public:
    virtual ~HelpService() = default;
    // helpFile is the DOS path the program names ("C:\KALVORA\KALVORA3.HLP").
    virtual void showContext(const QString& helpFile, int context) = 0;
    virtual void searchKeyword(const QString& helpFile, const QString& partialKey) = 0;
};

// Remembers the last request; the test double, and the host service until help pages exist.
class RecordingHelpService : public HelpService {
public:
    struct Request {
        QString helpFile;
        int context = 0;    // 0 for a keyword search
        QString partialKey; // set for a keyword search
    };
    void showContext(const QString& helpFile, int context) override;
    void searchKeyword(const QString& helpFile, const QString& partialKey) override;
    const QList<Request>& requests() const { return m_requests; }

private:
    QList<Request> m_requests;
};

} // namespace platform
