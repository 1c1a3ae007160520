#include "Global.h"

namespace global {

Session &session()
{
    static Session values;
    return values;
}

void reset()
{
    session() = Session{};
}

} // namespace global
