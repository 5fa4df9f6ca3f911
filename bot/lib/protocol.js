'use strict'
// The packets whose shape changed between the game releases the bot speaks, written the way each release's client
// (or server) writes them, read from minecraft-data's protocol of that release.
const { randomUUID } = require('node:crypto')
const { Versions } = require('bedrock-protocol/src/options')

function compareReleases (a, b) {
  const x = a.split('.').map(Number)
  const y = b.split('.').map(Number)
  for (let i = 0; i < Math.max(x.length, y.length); ++i) {
    if ((x[i] ?? 0) !== (y[i] ?? 0)) return (x[i] ?? 0) - (y[i] ?? 0)
  }
  return 0
}

// The newest game release bedrock-protocol knows that speaks `protocol`, or null.
function releaseForProtocol (protocol) {
  const known = Object.entries(Versions).filter(([, number]) => number === Number(protocol)).map(([release]) => release)
  return known.sort(compareReleases).pop() ?? null
}

function packetFields (release, name) {
  const protocol = require('minecraft-data')('bedrock_' + release).protocol
  return protocol.types['packet_' + name][1].map((field) => field.name)
}

function fieldType (release, typeName, field) {
  const protocol = require('minecraft-data')('bedrock_' + release).protocol
  const type = protocol.types[typeName] ?? protocol.types['packet_' + typeName]
  return type[1].find((f) => f.name === field)?.type
}

// A command as a player types it: from 1.21.130 the origin's type and the command's version are texts.
function commandRequest (release, line) {
  if (fieldType(release, 'command_request', 'version') === 'string') {
    return {
      command: line,
      origin: { type: 'player', uuid: randomUUID(), request_id: '', player_entity_id: 0n },
      internal: false,
      version: 'latest'
    }
  }
  return { command: line, origin: { type: 'player', uuid: randomUUID(), request_id: '' }, internal: false, version: 52 }
}

// A raw text, as the framework sends a plugin's message to a player.
function rawText (release, message) {
  if (packetFields(release, 'text').includes('category')) {
    return {
      needs_translation: false,
      category: 'message_only',
      raw: 'raw',
      tip: 'tip',
      system_message: 'systemMessage',
      text_object_whisper: 'textObjectWhisper',
      text_object_announcement: 'textObjectAnnouncement',
      text_object: 'textObject',
      type: 'raw',
      message,
      xuid: '',
      platform_chat_id: '',
      has_filtered_message: false
    }
  }
  return { type: 'raw', needs_translation: false, message, xuid: '', platform_chat_id: '', filtered_message: '' }
}

// The list of commands a player may use, as the server sends it to each player: each by its name, no parameters.
function commandList (release, names) {
  const byText = packetFieldTypeIn(release, 'available_commands', 'command_data', 'permission_level') === 'string'
  return {
    values_len: 0,
    _enum_type: 'byte',
    enum_values: [],
    chained_subcommand_values: [],
    suffixes: [],
    enums: [],
    chained_subcommands: [],
    command_data: names.map((name) => ({
      name,
      description: '',
      flags: 0,
      permission_level: byText ? 'any' : 0,
      alias: -1,
      chained_subcommand_offsets: [],
      overloads: []
    })),
    dynamic_enums: [],
    enum_constraints: []
  }
}

// The type of a field of the records a packet's list field holds.
function packetFieldTypeIn (release, packet, list, field) {
  const protocol = require('minecraft-data')('bedrock_' + release).protocol
  const records = protocol.types['packet_' + packet][1].find((f) => f.name === list).type[1].type[1]
  return records.find((f) => f.name === field).type
}

// The client's answer to a form: its text on submit; on close no text and the player's reason.
function formResponse (formId, answer) {
  if (answer === null) return { form_id: formId, has_response_data: false, has_cancel_reason: true, cancel_reason: 'closed' }
  return { form_id: formId, has_response_data: true, data: answer, has_cancel_reason: false }
}

module.exports = { releaseForProtocol, commandRequest, rawText, commandList, formResponse }
