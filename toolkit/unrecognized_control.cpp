/*
 * Shows an error box naming the resource, or giving its bare number when find_resource returns
 * null.
 */
#include "toolkit/unrecognized_control.h"

#include <string>

#include "resources/resource.h"

namespace nevra {

void report_unrecognized_control(Toolkit& tk, int resource_id) {
  const ResourceDef* resource = find_resource(resource_id);
  const std::string name = resource ? resource->name : std::to_string(resource_id);
  tk.error("Unrecognized control in \"" + name + "\"");
}

}  // namespace nevra
