#!/usr/bin/env node
'use strict'
// Serves the dev host to Bedrock clients, so that the bot plays against the plugin as it plays against a server.
//   node bot/bridge/bridge.js --devhost PROGRAM --plugin LIBRARY --port PORT --console FIFO --log FILE
//                             [--version RELEASE] [-- DEVHOST_OPTION...]
// It starts the dev host with its page on the loopback address and speaks the game's protocol on 127.0.0.1:PORT
// (bedrock-protocol's own server, offline mode; PORT 0 takes a free one), and says which port it serves. A player who logs in joins the dev host, not as an operator; a
// command the player sends runs as that player; the form the plugin sent is passed on as the framework writes it;
// the client's answer moves the dev host's controls and submits, or closes the form; the player's messages go back
// as the framework sends them (an error message with "§c" in front). The lines written to the FIFO are the server's
// console, as a real server reads them on its standard input: `op NAME`, `deop NAME` and `reload` as the dev
// host's own, `stop` ends the dev host, any other line runs as the server's console. The dev host's console output
// is the --log file.
const fs = require('node:fs')
const { spawn, execFileSync } = require('node:child_process')
const net = require('node:net')
const readline = require('node:readline')
const { DevhostApi } = require('./devhost_api')
const { listen } = require('./listen')
const { wireForm } = require('./wire_form')
const { rawText, commandList } = require('../lib/protocol')

const usage = 'usage: node bot/bridge/bridge.js --devhost PROGRAM --plugin LIBRARY --port PORT --console FIFO ' +
  '--log FILE [--version RELEASE] [-- DEVHOST_OPTION...]'

function parseArguments (argv) {
  const options = { version: '1.21.130', devhostOptions: [] }
  const known = { '--devhost': 'devhost', '--plugin': 'plugin', '--port': 'port', '--console': 'console', '--log': 'log', '--version': 'version' }
  for (let i = 0; i < argv.length; i += 2) {
    if (argv[i] === '--') {
      options.devhostOptions = argv.slice(i + 1)
      break
    }
    const key = known[argv[i]]
    if (!key || argv[i + 1] === undefined) fail(`${key ? `${argv[i]} needs a value` : `unknown option ${argv[i]}`}\n${usage}`)
    options[key] = argv[i + 1]
  }
  for (const needed of ['devhost', 'plugin', 'port', 'console', 'log']) if (!options[needed]) fail(usage)
  return options
}

function fail (message) {
  console.error(`bridge: ${message}`)
  process.exit(2)
}

const say = (line) => console.log(`bridge: ${line}`)

class Bridge {
  constructor (options) {
    this.options = options
    // name: { client, shown (the id of the form the client holds), sent (chat lines sent), floor (the first state
    // version whose form counts, after an answer), form (the form last seen), operator, leave }
    this.players = new Map()
    this.formIds = 0
    this.version = undefined
    this.work = Promise.resolve()
  }

  // One piece of work at a time, in order: states and answers never interleave.
  queue (job) {
    this.work = this.work.then(job).catch((error) => say(`error: ${error.message}`))
    return this.work
  }

  startDevhost () {
    const { options } = this
    const log = fs.openSync(options.log, 'a')
    this.devhost = spawn(options.devhost, [options.plugin, '--web', '127.0.0.1:0', '--color=never', ...options.devhostOptions],
      { stdio: ['pipe', 'pipe', 'pipe'] })
    this.devhost.on('error', (error) => fail(`cannot start ${options.devhost}: ${error.message}`))
    const address = new Promise((resolve) => {
      const lines = readline.createInterface({ input: this.devhost.stdout })
      lines.on('line', (line) => {
        fs.writeSync(log, line + '\n')
        const found = /^web page: (http:\/\/127\.0\.0\.1:[0-9]+)\//.exec(line)
        if (found) resolve(found[1])
      })
    })
    this.devhost.stderr.on('data', (data) => fs.writeSync(log, data))
    // A dev host that ended no longer reads its console; its end is told by its exit, below.
    this.devhost.stdin.on('error', () => {})
    this.devhost.on('exit', (code, signal) => {
      say(`the dev host ended (${signal ?? `status ${code}`})`)
      this.ended = true
      // The players are told that the server stopped, and the bridge ends with the dev host's status.
      for (const player of this.players.values()) player.client.disconnect('Server closed')
      setTimeout(() => process.exit(code ?? 1), 300)
    })
    return address
  }

  console (line) {
    if (!this.ended) this.devhost.stdin.write(line + '\n')
  }

  // The console FIFO, read and written by the bridge itself so that it never reaches its end.
  readConsole () {
    const path = this.options.console
    if (!fs.existsSync(path)) execFileSync('mkfifo', [path])
    if (!fs.statSync(path).isFIFO()) fail(`--console ${path} is not a FIFO`)
    // Read through the event loop, not a blocking read on a worker thread, which would hold the process at its end.
    const fd = fs.openSync(path, fs.constants.O_RDWR | fs.constants.O_NONBLOCK)
    const lines = readline.createInterface({ input: new net.Socket({ fd, readable: true, writable: false }) })
    lines.on('line', (line) => {
      const words = line.trim()
      if (words === '') return
      say(`console: ${words}`)
      if (words === 'stop') {
        this.console('quit')
      } else if (/^(op|deop) /.test(words) || words === 'reload') {
        this.console(words)
      } else {
        this.console(`console ${words}`)
      }
    })
  }

  async follow () {
    for (;;) {
      const state = await this.api.state(this.version).catch(() => null)
      if (!state) return
      await this.queue(() => this.show(state))
    }
  }

  // What a state holds for each player that the player's client has not been sent yet.
  show (state) {
    this.version = Math.max(this.version ?? 0, state.version)
    for (const seen of state.players) {
      const player = this.players.get(seen.name)
      if (!player) continue
      for (const line of seen.chat.slice(player.sent)) {
        player.client.queue('text', rawText(this.options.version, line.error ? '§c' + line.text : line.text))
      }
      player.sent = Math.max(player.sent, seen.chat.length)
      if (seen.operator !== player.operator) {
        player.operator = seen.operator
        player.client.queue('available_commands', commandList(this.options.version, seen.operator ? ['tavrin'] : []))
      }
      if (state.version < player.floor) continue
      player.form = seen.form
      if (seen.form && player.shown === null) {
        player.shown = ++this.formIds
        player.client.queue('modal_form_request', { form_id: player.shown, data: wireForm(seen.form) })
        say(`${seen.name} <- form ${player.shown}`)
      } else if (!seen.form && player.shown !== null) {
        player.shown = null
        player.client.queue('clientbound_close_form', {})
      }
    }
  }

  // The client's answer, carried out through the dev host's own controls and submit, or close.
  async answer (name, player, packet) {
    if (packet.form_id !== player.shown) {
      say(`${name} answered form ${packet.form_id}, which it does not hold`)
      return
    }
    player.shown = null
    player.floor = Infinity
    if (packet.has_response_data && packet.data !== undefined) {
      const values = JSON.parse(packet.data)
      const form = player.form
      for (const control of form.controls) {
        const value = values[control.index]
        if (value !== null && value !== undefined && JSON.stringify(value) !== JSON.stringify(control.value)) {
          await this.api.setControl(name, control.index, value)
        }
      }
      const { answer } = await this.api.submit(name)
      say(`${name} submitted ${answer}`)
    } else {
      await this.api.close(name)
      say(`${name} closed the form (${packet.cancel_reason ?? 'no reason'})`)
    }
    const state = await this.api.state()
    player.floor = state.version
    this.show(state)
  }

  async join (client) {
    const name = client.profile.name
    // A second login of a name takes the place of the first, as on a server.
    const earlier = this.players.get(name)
    if (earlier) {
      earlier.client.disconnect('Logged in from another location')
      earlier.leave()
      for (let state = await this.api.state(); state.players.some((p) => p.name === name);) {
        state = await this.api.state(state.version)
      }
    }
    await this.api.join(name)
    const player = { client, shown: null, sent: 0, floor: 0, form: null, operator: null }
    this.players.set(name, player)
    say(`${name} joined`)
    client.on('command_request', (packet) => this.queue(async () => {
      const { success } = await this.api.run(name, packet.command)
      say(`${name} ran ${packet.command}: ${success ? 'ok' : 'failed'}`)
      this.show(await this.api.state())
    }))
    client.on('modal_form_response', (packet) => this.queue(() => this.answer(name, player, packet)))
    // A client that says goodbye is gone at once; one that just stops, when its connection closes.
    const leave = () => {
      if (this.players.get(name) !== player) return
      this.players.delete(name)
      this.console(`leave "${name.replace(/["\\]/g, '\\$&')}"`)
      say(`${name} left`)
    }
    player.leave = leave
    client.on('disconnect', leave)
    client.on('close', leave)
    client.write('play_status', { status: 'player_spawn' })
  }

  async start () {
    const base = await this.startDevhost()
    this.api = new DevhostApi(base)
    // The dev host starts with an operator of its own; players here are those who log in.
    this.console('leave Steve')
    for (let state = await this.api.state(); state.players.length;) state = await this.api.state(state.version)
    this.readConsole()
    const { server, port } = await listen(Number(this.options.port), {
      version: this.options.version,
      motd: { motd: 'dev host', levelName: 'devhost' }
    })
    this.server = server
    this.server.on('connect', (client) => {
      client.on('join', () => this.queue(() => this.join(client).catch((error) => {
        say(`${client.profile.name} cannot join: ${error.message}`)
        client.disconnect(error.message)
      })))
    })
    say(`serving the dev host at ${base} as game ${this.options.version} on 127.0.0.1:${port}`)
    this.follow()
  }
}

const bridge = new Bridge(parseArguments(process.argv.slice(2)))
for (const signal of ['SIGTERM', 'SIGINT']) process.on(signal, () => bridge.console('quit'))
bridge.start().catch((error) => fail(error.message))
