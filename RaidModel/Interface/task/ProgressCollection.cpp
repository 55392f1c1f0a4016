/*
 * Writes the tasks in the order they were added, bare or inside a wrapping element, whose two tags
 * appear even for an empty list.
 */
#include "RaidModel/Interface/task/ProgressCollection.h"

#include "RaidModel/Interface/xml/XMLWriter.h"

void ProgressCollection::writeTo(Writer* writer) const {
    for (const Progress& task : tasks_) task.writeTo(writer);
}

void ProgressCollection::writeDocument(Writer* writer) const {
    writer->addTag("<ProgressCollection> ");
    writeTo(writer);
    writer->addTag(" </ProgressCollection>");
}

std::string ProgressCollection::toXML() const {
    XMLWriter writer;
    writeDocument(&writer);
    return writer.str();
}
