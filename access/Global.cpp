/*
 * Hands out one function-local static of each session record, created on first use.
 */
#include "Global.h"

namespace global {

Connection &connection()
{
    static Connection values;
    return values;
}

Person &person()
{
    static Person values;
    return values;
}

Session &session()
{
    static Session values;
    return values;
}

void reset()
{
    connection() = Connection{};
    person() = Person{};
    // Assigning a fresh Session destroys both factories it held.
    session() = Session{};
}

} // namespace global
