'use strict'
// A Bedrock server of bedrock-protocol on the loopback address: on the port asked for, or with port 0 on a port
// nothing is bound to, another one tried when one is taken in the moment between the look and the bind.
const dgram = require('node:dgram')
const { createServer } = require('bedrock-protocol')

function unboundPort () {
  return new Promise((resolve, reject) => {
    const socket = dgram.createSocket('udp4')
    socket.on('error', reject)
    socket.bind(0, '127.0.0.1', () => {
      const { port } = socket.address()
      socket.close(() => resolve(port))
    })
  })
}

async function listen (port, options) {
  for (let attempt = 1; ; ++attempt) {
    const tried = port === 0 ? await unboundPort() : port
    try {
      return { server: createServer({ host: '127.0.0.1', port: tried, offline: true, raknetBackend: 'raknet-native', ...options }), port: tried }
    } catch (error) {
      if (port !== 0 || attempt === 10) throw new Error(`cannot listen on 127.0.0.1:${tried}: ${error.message}`)
    }
  }
}

module.exports = { listen, unboundPort }
