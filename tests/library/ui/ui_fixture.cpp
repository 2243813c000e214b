#include "ui_fixture.h"

std::vector<std::string> ui_test_events;

void ui_test_record(ui_object *object, input_event *event)
{
    ui_test_events.push_back(std::string(object->name) + ":" + std::to_string(event->type) + ":" +
                             std::to_string(event->code) + ":" + std::to_string(event->x) + ":" +
                             std::to_string(event->y));
}
