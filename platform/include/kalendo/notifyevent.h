// The handler type of the platform's events. The same alias is declared by the
// combo box base; repeating an alias of the same type is allowed, so either
// header may come first.
#pragma once

#include <functional>

class QObject;

/// An event handler: receives the object that raised the event.
using TNotifyEvent = std::function<void(QObject *Sender)>;
