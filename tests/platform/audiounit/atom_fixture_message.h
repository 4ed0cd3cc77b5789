/* One atom that holds a URID in every place the atom vocabulary puts one,
   written by the LV2 forge in a given map's numbers, so that two maps'
   copies differ only in their numbers: a message object with a URID value,
   a property with a context, a nested object holding a tuple (an int, a
   URID, a literal with datatype and language), a sequence in beats whose
   event is a blank object, and a vector of URIDs. For the tests and for the
   test plug-ins' editors, which are C. */
#ifndef SENVOLA_TESTS_ATOM_FIXTURE_MESSAGE_H
#define SENVOLA_TESTS_ATOM_FIXTURE_MESSAGE_H

#include <lv2/atom/atom.h>
#include <lv2/atom/forge.h>
#include <lv2/urid/urid.h>
#include <stdint.h>

static inline LV2_URID atom_fixture_uri(LV2_URID_Map* map, const char* uri) { return map->map(map->handle, uri); }

/* Writes the message into `room` (8-byte aligned); its size with its header,
   or 0 when it does not fit. */
static inline uint32_t atom_fixture_forge_message(LV2_URID_Map* map, void* room, uint32_t roomBytes) {
  LV2_Atom_Forge forge;
  LV2_Atom_Forge_Frame message, inner, tuple, sequence, event;
  const uint32_t list[2] = {atom_fixture_uri(map, "urn:fixture:first"), atom_fixture_uri(map, "urn:fixture:second")};
  lv2_atom_forge_init(&forge, map);
  lv2_atom_forge_set_buffer(&forge, (uint8_t*)room, roomBytes);
  lv2_atom_forge_object(&forge, &message, atom_fixture_uri(map, "urn:fixture:message-1"),
                        atom_fixture_uri(map, "urn:fixture:Message"));
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:target"));
  lv2_atom_forge_urid(&forge, atom_fixture_uri(map, "urn:fixture:thing"));
  lv2_atom_forge_property_head(&forge, atom_fixture_uri(map, "urn:fixture:gain"),
                               atom_fixture_uri(map, "urn:fixture:context"));
  lv2_atom_forge_float(&forge, -6.5f);
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:inner"));
  lv2_atom_forge_object(&forge, &inner, 0, atom_fixture_uri(map, "urn:fixture:Inner"));
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:items"));
  lv2_atom_forge_tuple(&forge, &tuple);
  lv2_atom_forge_int(&forge, 3);
  lv2_atom_forge_urid(&forge, atom_fixture_uri(map, "urn:fixture:in-tuple"));
  lv2_atom_forge_literal(&forge, "hallo", 5, atom_fixture_uri(map, "urn:fixture:Greeting"),
                         atom_fixture_uri(map, "http://lexvo.org/id/iso639-3/deu"));
  lv2_atom_forge_pop(&forge, &tuple);
  lv2_atom_forge_pop(&forge, &inner);
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:events"));
  lv2_atom_forge_sequence_head(&forge, &sequence, atom_fixture_uri(map, LV2_ATOM__beatTime));
  lv2_atom_forge_beat_time(&forge, 1.5);
  lv2_atom_forge_object(&forge, &event, 0, atom_fixture_uri(map, "urn:fixture:Note"));
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:pitch"));
  lv2_atom_forge_int(&forge, 60);
  lv2_atom_forge_pop(&forge, &event);
  lv2_atom_forge_pop(&forge, &sequence);
  lv2_atom_forge_key(&forge, atom_fixture_uri(map, "urn:fixture:list"));
  lv2_atom_forge_vector(&forge, sizeof list[0], atom_fixture_uri(map, LV2_ATOM__URID), 2, list);
  lv2_atom_forge_pop(&forge, &message);
  if (forge.offset > forge.size) return 0;  /* the forge stopped writing */
  return (uint32_t)sizeof(LV2_Atom) + ((const LV2_Atom*)room)->size;
}

#endif
