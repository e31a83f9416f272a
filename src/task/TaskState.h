// TaskState: the states through which the current task runs (the state field of the scenario's
// current task). The numbers are those the task record stores.
//    0 answering   1 paused      2 judged        4 message     5 confirmed   6 answer shown
//    7 time over   9 correcting  10 restart      12 ending     15 level message
//    20 demonstration
#pragma once

enum TaskState {
  kAnswering = 0,
  kPaused = 1,
  kJudged = 2,
  kMessage = 4,
  kConfirmed = 5,
  kAnswerShown = 6,
  kTimeOver = 7,
  kCorrecting = 9,
  kRestart = 10,
  kEnding = 12,
  kLevelMessage = 15,
  kDemonstration = 20,
};
