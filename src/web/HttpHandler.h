#pragma once

#include "HttpReply.h"

struct HttpRequest;

// What answers the requests of the server's connections. An answer may come later, from a
// queued signal, through the reply it is given.
class HttpHandler {
public:
    virtual ~HttpHandler() = default;
    virtual void handle(const HttpRequest& request, HttpReply reply) = 0;
};
