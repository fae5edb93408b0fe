/*
 * Hands callers the registered document through one global pointer, or a fallback built on the
 * first call.
 */
#include "model/DocumentService.h"

namespace
{

DocumentService* registeredDocument = nullptr;

} // namespace

DocumentService& Document()
{
    static DocumentService none;
    return registeredDocument ? *registeredDocument : none;
}

void RegisterDocument(DocumentService* document) { registeredDocument = document; }
