#pragma once

#include "foundation/json_ordonat.h"
#include "platform/net/http_types.h"

// A POST whose body goes out byte for byte as built: keys in insertion order, reals with
// their decimal point.
inline net::HttpRequest cuCorpOrdonat(net::HttpRequest request, const JsonOrdonat &body)
{
    request.method = net::HttpRequest::Method::Post;
    request.rawBody = body.scrie();
    request.rawContentType = "application/json";
    return request;
}
