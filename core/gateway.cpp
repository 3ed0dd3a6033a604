// The WhatsApp messaging gateway: its address and settings.
#include "core/gateway.h"

QString gatewayBaseAddress()
{
    return QStringLiteral("https://gateway.quillmere.in");
}
