'use strict'
// What a player reads of a text packet. The framework sends a plugin's plain message as a raw text and a
// translatable one as a text object ({"rawtext":[{"translate": KEY, "with": ...}]}); an error message is the same
// text with "§c" in front (a translatable one's key becomes "§c%KEY"). The game's own notices (a player joined or
// left, chat of other players) are recorded and shown but are not the plugin's, so expectations pass over them.

// A text object's parts in one line: texts as they are, a translation as %KEY and its parameters in braces.
function renderTextObject (json) {
  return json.rawtext.map((part) => {
    if (typeof part.text === 'string') return part.text
    if (typeof part.translate !== 'string') return JSON.stringify(part)
    const key = part.translate.includes('%') ? part.translate : `%${part.translate}`
    const withParts = part.with?.rawtext ?? (Array.isArray(part.with) ? part.with.map((text) => ({ text })) : [])
    const params = withParts.map((p) => p.text ?? JSON.stringify(p))
    return `${key}${params.length ? `{${params.join(', ')}}` : ''}`
  }).join('')
}

function isGameNotice (key) {
  return /^(§.)*%?multiplayer\.player\./.test(key)
}

// { text, notice } of a text packet's parameters as bedrock-protocol reads them.
function readTextPacket (packet) {
  const message = String(packet.message ?? '')
  switch (packet.type) {
    case 'json':
    case 'json_whisper':
    case 'json_announcement': {
      let json
      try {
        json = JSON.parse(message)
      } catch {
        return { text: message, notice: false }
      }
      if (!json || !Array.isArray(json.rawtext)) return { text: message, notice: false }
      const notice = json.rawtext.some((part) => typeof part.translate === 'string' && isGameNotice(part.translate))
      return { text: renderTextObject(json), notice }
    }
    case 'translation':
    case 'popup':
    case 'jukebox_popup': {
      const params = packet.parameters ?? []
      return { text: `${message}${params.length ? `{${params.join(', ')}}` : ''}`, notice: true }
    }
    case 'chat':
    case 'whisper':
    case 'announcement':
      return { text: `<${packet.source_name}> ${message}`, notice: true }
    default:
      return { text: message, notice: false }
  }
}

module.exports = { readTextPacket, renderTextObject }
