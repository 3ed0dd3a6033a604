// The WhatsApp messaging gateway: its address and settings.
#pragma once

#include <QString>

// The gateway's base address: the stored deployment setting, or the built-in
// default when none is stored. Every request and the web-site button read it here.
QString gatewayBaseAddress();
