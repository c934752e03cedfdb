// The command-line program: `shooter <command> [options]`.
//
//   shooter play [--seed N] [--level N] [--gun N] [--input FILE] [--seconds S]
//                [--reward-delay S] [--no-rewards] [--store PATH] [--log FILE] [--quiet]
//                [--content DIR]
//   shooter batch [the options of play] [--runs N] [--jobs J] [--set ...] [--csv FILE]
//                 [--chart FILE.png] [--shard K/N] [--heatmap FILE.png] [--vs --set ...]
//   shooter batch merge FILE... [--csv FILE] [--chart FILE.png]
//   shooter batch campaign [--seed N] [--runs N] [--jobs J] [--gun N] [--seconds S] ...
//   shooter sweep [the options of batch] --set FIELD=LOW..HIGH/COUNT|V1,V2,... [--set ...] [--csv FILE]
//                 [--chart FILE.png] [--shard K/N --rows DIR]
//   shooter sweep merge FILE... [--csv FILE] [--chart FILE.png]
//   shooter tune [the options of batch] --set FIELD=LOW..HIGH --target completed=R|time=S
//                [--runs N] [--tolerance T] [--max-runs M] [--step S] [--shard K/N --rows DIR]
//   shooter watch [the options of play] [--manual] [--frames N] [--screenshot FILE] [--font FILE]
//   shooter range [--seed N] [--seconds S] [--log FILE] [--quiet] [--content DIR]
//   shooter check [DIR] [--content DIR]
//   shooter help [command]
//
// Exit codes: 0 done, 1 the run failed (a file or the standard output that
// cannot be written, checked after the last flush, ...),
// 2 the command line does not fit (the message and the usage go to `err`), or
// the content directory cannot be used.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace app {

// main() in a callable form: argv[0] is the program, argv[1] the command.
int runCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// A subcommand gets the arguments after its name.
using CommandArgs = std::span<const std::string_view>;

}  // namespace app
