// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text editor that records every request and answers with a settable result.

#include "platform/TextEditor.h"

#include <QList>
#include <QString>

#include <optional>

namespace platform {

class RecordingTextEditor : public TextEditor {
public:
    std::optional<QString> open(const EditorRequest& request) override;
    const QList<EditorRequest>& requests() const { return m_requests; }
    // The reason the next requests fail with; empty (the default) lets them succeed.
    void setFailure(std::optional<QString> reason) { m_failure = std::move(reason); }

private:
    QList<EditorRequest> m_requests;
    std::optional<QString> m_failure;
};

} // namespace platform
