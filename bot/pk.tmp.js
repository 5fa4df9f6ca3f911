const v = process.argv[2]; const names = process.argv.slice(3)
const p = require('minecraft-data')('bedrock_' + v).protocol
for (const n of names) console.log(n, JSON.stringify(p.types[n] ?? p.types['packet_' + n], null, 0))
