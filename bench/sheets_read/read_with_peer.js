// Reads the first sheet of a workbook into rows of cells with the npm package "xlsx" and prints
// "<rows> <milliseconds>".
const XLSX = require(process.argv[3] + '/node_modules/xlsx');
const start = process.hrtime.bigint();
const workbook = XLSX.readFile(process.argv[2]);
const rows = XLSX.utils.sheet_to_json(workbook.Sheets[workbook.SheetNames[0]], {header: 1, raw: false});
const ms = Number(process.hrtime.bigint() - start) / 1e6;
console.log(rows.length + ' ' + ms.toFixed(1));
