#include "platform/UiServices.h"

namespace platform {

int buttonCount(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return 1;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNo:
    case MessageButtons::RetryCancel:
        return 2;
    case MessageButtons::YesNoCancel:
    case MessageButtons::AbortRetryIgnore:
        return 3;
    }
    return 1;
}

MessageResult buttonAt(MessageButtons buttons, int index) {
    using R = MessageResult;
    static const R ok[] = {R::Ok};
    static const R okCancel[] = {R::Ok, R::Cancel};
    static const R yesNo[] = {R::Yes, R::No};
    static const R yesNoCancel[] = {R::Yes, R::No, R::Cancel};
    static const R retryCancel[] = {R::Retry, R::Cancel};
    static const R abortRetryIgnore[] = {R::Abort, R::Retry, R::Ignore};
    const R* set = ok;
    switch (buttons) {
    case MessageButtons::Ok:
        set = ok;
        break;
    case MessageButtons::OkCancel:
        set = okCancel;
        break;
    case MessageButtons::YesNo:
        set = yesNo;
        break;
    case MessageButtons::YesNoCancel:
        set = yesNoCancel;
        break;
    case MessageButtons::RetryCancel:
        set = retryCancel;
        break;
    case MessageButtons::AbortRetryIgnore:
        set = abortRetryIgnore;
        break;
    }
    if (index < 0 || index >= buttonCount(buttons))
        index = 0;
    return set[index];
}

QString displayText(const QString& text) {
    QString out = text;
    out.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

} // namespace platform
